// vornicelle-son, the sound players' helper: the program starts it once,
// with its end of a socket as descriptor 3, and hands it one message per
// player, the arguments joined by NULs. It starts each player as
// systeme::lancer() does with the standard output and error on /dev/null,
// unless sound::LECTEURS_MAX of them still run (the message is then dropped),
// collects the ones that have ended before every start and on a short timer
// while any run, and leaves when the program closes its end of the socket.
//
// No player keeps the socket: were one to, the program could not tell that
// the helper is gone (killed, say) while that player runs, and its messages
// would pile up in the socket unread.
//
// A small program of its own rather than a fork of the whole program, so
// that it keeps none of the program's memory; on the C library alone (no
// allocation, nothing of the C++ library), so that the dynamic loader maps
// and relocates that one library and no other.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "sound/relais.hpp"
#include "systeme/lancement.hpp"

extern char** environ;

namespace {

constexpr int SOCKET = 3;
constexpr std::size_t TAILLE = sound::Relais::TAILLE_MAX;

// Zero pages until a message reaches them: only the pages that messages
// reach are ever touched. A message's arguments are pointers into it, each
// argument taking at least its NUL.
char tampon[TAILLE];
char* arguments[TAILLE + 1];

}  // namespace

int main() {
    // Received without close-on-exec (that is how it came through exec).
    if (fcntl(SOCKET, F_SETFD, FD_CLOEXEC) != 0) return 1;
    systeme::Lancement options;
    options.sorties_nulles = true;
    std::size_t en_cours = 0;
    for (;;) {
        pollfd p{SOCKET, POLLIN, 0};
        int r = poll(&p, 1, en_cours ? systeme::DELAI_RECOLTE_MS : -1);
        if (r < 0 && errno != EINTR) break;
        if (r > 0) {
            ssize_t n = recv(SOCKET, tampon, TAILLE, 0);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) break;
            if (n > 0 && tampon[n - 1] == '\0') {
                std::size_t k = 0;
                for (char* c = tampon; c < tampon + n; c += std::strlen(c) + 1) arguments[k++] = c;
                arguments[k] = nullptr;
                en_cours = systeme::recolter_tous(en_cours);
                pid_t pid = 0;
                if (en_cours < sound::LECTEURS_MAX && systeme::demarrer(pid, arguments, environ, options) == 0)
                    ++en_cours;
            }
        }
        en_cours = systeme::recolter_tous(en_cours);
    }
    systeme::recolter_tous(en_cours);
    return 0;
}
