/* Starts a program under the current X display and prints one line, the
   only thing this tool writes to its standard output:

       CARTE DESSIN RSS_MAX PRIVE PSS CPU

   CARTE   ms from the fork to its first top-level window being mapped;
   DESSIN  ms from the fork to the last drawing on the screen, once nothing
           has been drawn for a quiet period, 300 ms unless -q says
           otherwise (the window's pixels are stable);
   RSS_MAX its peak resident set size in kB (getrusage, once it has ended);
   PRIVE   its dirty memory in kB, read from /proc/PID/smaps_rollup once
           the window is drawn: the memory of its own, shared libraries'
           clean pages left out (Pss_Dirty: Private_Dirty plus its share of
           dirty pages shared with other processes; Private_Dirty on a
           kernel older than 6.0);
   PSS     its proportional set size in kB, read at the same moment;
   CPU     the processor time it has used by then, in ms, from the first
           field of /proc/PID/task/TID/schedstat (nanoseconds on a processor)
           over all its threads. A loaded machine makes the program wait
           longer for a processor, but does not make it use more.

   PRIVE, PSS and CPU are summed over the program and the processes it has
   started that are still there: a helper forked at start-up shares dirty
   pages with the program, which Private_Dirty would count in neither and
   Pss_Dirty splits between them.

   The times (CPU included) are written with two decimals, the sizes as whole numbers.
   The program's own standard output and error go to the file given with
   -j (appended), or to /dev/null, never to ours, so that nothing it prints
   can be taken for a measurement.  Drawing is followed with the X DAMAGE
   extension on the root window, which reports every change of the screen's
   pixels without reading them back.  On any failure nothing is printed on
   standard output, a reason goes to standard error and the status is 1.

   -q QUIET_MS sets the quiet period, for a program run under a tool that
   slows it down (valgrind); the program then has twenty times as long
   (20 s for the usual 300 ms) to be drawn.

   Usage: mesure_demarrage [-j JOURNAL] [-q QUIET_MS] PROGRAM [ARGS...] */
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

static double QUIET_MS = 300, LIMITE_MS = 20000;

static double maintenant_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

/* Adds the processor time of every thread of `pid`, in ns, to *cpu; 0 on
   success. */
static int temps_cpu(pid_t pid, unsigned long long* cpu) {
    char chemin[96];
    snprintf(chemin, sizeof chemin, "/proc/%d/task", (int)pid);
    DIR* d = opendir(chemin);
    if (!d) return -1;
    int lus = 0;
    struct dirent* e;
    while ((e = readdir(d))) {
        if (e->d_name[0] == '.') continue;
        snprintf(chemin, sizeof chemin, "/proc/%d/task/%.16s/schedstat", (int)pid, e->d_name);
        FILE* f = fopen(chemin, "r");
        if (!f) continue;  /* a thread that has just ended */
        unsigned long long ns;
        if (fscanf(f, "%llu", &ns) == 1) {
            *cpu += ns;
            ++lus;
        }
        fclose(f);
    }
    closedir(d);
    return lus ? 0 : -1;
}

/* Adds the Private_Dirty and Pss of `pid` and of its descendants, in kB,
   to *prive and *pss, and their processor time in ns to *cpu; 0 on success. */
static int memoire(pid_t pid, long* prive, long* pss, unsigned long long* cpu) {
    char chemin[96];
    snprintf(chemin, sizeof chemin, "/proc/%d/smaps_rollup", (int)pid);
    FILE* f = fopen(chemin, "r");
    if (!f) return -1;
    char ligne[256];
    int trouves = 0;
    long prive_seul = 0, pss_sale = 0;
    while (fgets(ligne, sizeof ligne, f)) {
        long v;
        if (sscanf(ligne, "Private_Dirty: %ld kB", &v) == 1) {
            prive_seul = v;
            trouves |= 1;
        } else if (sscanf(ligne, "Pss_Dirty: %ld kB", &v) == 1) {
            pss_sale = v;
            trouves |= 4;
        } else if (sscanf(ligne, "Pss: %ld kB", &v) == 1) {
            *pss += v;
            trouves |= 2;
        }
    }
    fclose(f);
    if ((trouves & 3) != 3) return -1;
    *prive += (trouves & 4) ? pss_sale : prive_seul;
    if (temps_cpu(pid, cpu) != 0) return -1;
    snprintf(chemin, sizeof chemin, "/proc/%d/task/%d/children", (int)pid, (int)pid);
    f = fopen(chemin, "r");
    if (!f) return 0;
    int enfant;
    while (fscanf(f, "%d", &enfant) == 1) {
        /* A child that has just ended is not counted. */
        long p = 0, s = 0;
        unsigned long long c = 0;
        if (memoire(enfant, &p, &s, &c) == 0) {
            *prive += p;
            *pss += s;
            *cpu += c;
        }
    }
    fclose(f);
    return 0;
}

static void arreter(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
}

int main(int argc, char** argv) {
    const char* journal = "/dev/null";
    int premier = 1;
    for (;;) {
        if (argc > premier + 1 && strcmp(argv[premier], "-j") == 0) {
            journal = argv[premier + 1];
        } else if (argc > premier + 1 && strcmp(argv[premier], "-q") == 0) {
            char* fin;
            QUIET_MS = strtod(argv[premier + 1], &fin);
            if (*fin || !(QUIET_MS >= 1 && QUIET_MS <= 60000)) premier = argc;
            LIMITE_MS = QUIET_MS * 200 / 3;
        } else {
            break;
        }
        premier += 2;
    }
    if (premier >= argc) {
        fprintf(stderr, "usage: %s [-j JOURNAL] [-q QUIET_MS] PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    int sortie = open(journal, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (sortie < 0) {
        fprintf(stderr, "%s: %s\n", journal, strerror(errno));
        return 1;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "no display\n");
        return 1;
    }
    int fd = ConnectionNumber(d);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    int damage_ev, damage_err;
    if (!XDamageQueryExtension(d, &damage_ev, &damage_err)) {
        fprintf(stderr, "the X server has no DAMAGE extension\n");
        return 1;
    }
    Window racine = DefaultRootWindow(d);
    XSelectInput(d, racine, SubstructureNotifyMask);
    XDamageCreate(d, racine, XDamageReportRawRectangles);
    XSync(d, True);

    double debut = maintenant_ms();
    pid_t pid = fork();
    if (pid < 0) {
        fprintf(stderr, "fork: %s\n", strerror(errno));
        return 1;
    }
    if (pid == 0) {
        dup2(sortie, STDOUT_FILENO);
        dup2(sortie, STDERR_FILENO);
        execvp(argv[premier], argv + premier);
        _exit(127);
    }
    close(sortie);

    double carte = -1, dessin = -1;
    for (;;) {
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            double t = maintenant_ms() - debut;
            if (ev.type == MapNotify && ev.xmap.event == racine && carte < 0) carte = dessin = t;
            else if (ev.type == damage_ev + XDamageNotify && carte >= 0) dessin = t;
        }
        double t = maintenant_ms() - debut;
        if (carte >= 0 && t - dessin >= QUIET_MS) break;
        if (t > LIMITE_MS) break;
        int st;
        if (waitpid(pid, &st, WNOHANG) == pid) {
            fprintf(stderr, "the program ended before its window was drawn\n");
            return 1;
        }
        /* Wake up at the end of the quiet period, or to look at the child. */
        double attente = carte >= 0 ? QUIET_MS - (t - dessin) : 50;
        if (attente > 50) attente = 50;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        struct timeval tv = {0, (long)(attente * 1000) + 1};
        select(fd + 1, &fds, NULL, NULL, &tv);
    }
    if (carte < 0) {
        fprintf(stderr, "no window mapped\n");
        arreter(pid);
        return 1;
    }
    if (maintenant_ms() - debut > LIMITE_MS) {
        fprintf(stderr, "the window kept changing\n");
        arreter(pid);
        return 1;
    }
    long prive = 0, pss = 0;
    unsigned long long cpu = 0;
    if (memoire(pid, &prive, &pss, &cpu) != 0) {
        fprintf(stderr, "cannot read /proc/%d/smaps_rollup\n", (int)pid);
        arreter(pid);
        return 1;
    }
    kill(pid, SIGTERM);
    int statut;
    struct rusage ru;
    if (wait4(pid, &statut, 0, &ru) != pid) {
        fprintf(stderr, "wait4: %s\n", strerror(errno));
        return 1;
    }
    XCloseDisplay(d);
    printf("%.2f %.2f %ld %ld %ld %.2f\n", carte, dessin, ru.ru_maxrss, prive, pss, (double)cpu / 1e6);
    return 0;
}
