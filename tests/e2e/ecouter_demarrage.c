/* Listens on the root window for startup-notification messages, as a
   launcher does, and prints each whole message on a line of its own, for
   SECONDS seconds (10 by default). "pret" is printed first, once it
   listens. A message comes in pieces of 20 bytes (client messages of type
   _NET_STARTUP_INFO_BEGIN, then _NET_STARTUP_INFO), put together by their
   sender's window, up to the NUL that ends it. */
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <X11/Xlib.h>

#define EXPEDITEURS 16
#define TAILLE_MAX 4096

struct message {
    Window expediteur;
    size_t taille;
    char texte[TAILLE_MAX];
};

int main(int argc, char** argv) {
    double duree = argc > 1 ? atof(argv[1]) : 10;
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "no display\n");
        return 1;
    }
    Window racine = DefaultRootWindow(d);
    Atom debut = XInternAtom(d, "_NET_STARTUP_INFO_BEGIN", False);
    Atom suite = XInternAtom(d, "_NET_STARTUP_INFO", False);
    XSelectInput(d, racine, PropertyChangeMask);
    XSync(d, False);
    printf("pret\n");
    fflush(stdout);

    static struct message en_cours[EXPEDITEURS];
    struct timespec t0, t;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    for (;;) {
        clock_gettime(CLOCK_MONOTONIC, &t);
        double reste = duree - (double)(t.tv_sec - t0.tv_sec) - (double)(t.tv_nsec - t0.tv_nsec) / 1e9;
        if (reste <= 0) break;
        if (!XPending(d)) {
            struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
            poll(&p, 1, (int)(reste * 1000) + 1);
            continue;
        }
        XEvent ev;
        XNextEvent(d, &ev);
        if (ev.type != ClientMessage || ev.xclient.format != 8) continue;
        if (ev.xclient.message_type != debut && ev.xclient.message_type != suite) continue;
        struct message* m = NULL;
        for (int i = 0; i < EXPEDITEURS && !m; ++i)
            if (en_cours[i].expediteur == ev.xclient.window) m = &en_cours[i];
        if (ev.xclient.message_type == debut) {
            if (!m)
                for (int i = 0; i < EXPEDITEURS && !m; ++i)
                    if (!en_cours[i].expediteur) m = &en_cours[i];
            if (!m) continue;
            m->expediteur = ev.xclient.window;
            m->taille = 0;
        }
        if (!m) continue; /* a continuation without its beginning */
        for (int i = 0; i < 20; ++i) {
            char c = ev.xclient.data.b[i];
            if (c == '\0') {
                printf("%.*s\n", (int)m->taille, m->texte);
                fflush(stdout);
                m->expediteur = 0;
                break;
            }
            if (m->taille < TAILLE_MAX) m->texte[m->taille++] = c;
        }
    }
    XCloseDisplay(d);
    return 0;
}
