/* Starts a program and reports, on one line, the milliseconds from exec to
   its first top-level window being mapped, and its peak resident set size
   in kB (read once it has ended).  Usage: mesure_demarrage PROGRAM [ARGS...]
   The program is asked to end 300 ms after its window appears, so that the
   first drawing is included in the peak. */
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <X11/Xlib.h>

static double maintenant_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "no display\n");
        return 1;
    }
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, True);

    double debut = maintenant_ms();
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    double carte = -1;
    int fd = ConnectionNumber(d);
    while (carte < 0) {
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            if (ev.type == MapNotify && carte < 0) carte = maintenant_ms() - debut;
        }
        if (carte >= 0) break;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        struct timeval tv = {10, 0};
        if (select(fd + 1, &fds, NULL, NULL, &tv) <= 0) break;
    }
    usleep(300 * 1000);
    kill(pid, SIGTERM);
    int statut;
    struct rusage ru;
    wait4(pid, &statut, 0, &ru);
    XCloseDisplay(d);
    if (carte < 0) {
        fprintf(stderr, "no window mapped\n");
        return 1;
    }
    printf("%.2f %ld\n", carte, ru.ru_maxrss);
    return 0;
}
