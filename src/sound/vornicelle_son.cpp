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
// that it keeps none of the program's memory.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "sound/relais.hpp"
#include "systeme/processus.hpp"

namespace {

constexpr int SOCKET = 3;

}  // namespace

int main() {
    // Received without close-on-exec (that is how it came through exec).
    if (fcntl(SOCKET, F_SETFD, FD_CLOEXEC) != 0) return 1;
    // Left uninitialised: only the pages that messages reach are ever touched.
    std::unique_ptr<char[]> tampon(new char[sound::Relais::TAILLE_MAX]);
    std::size_t en_cours = 0;
    for (;;) {
        pollfd p{SOCKET, POLLIN, 0};
        int r = poll(&p, 1, en_cours ? systeme::DELAI_RECOLTE_MS : -1);
        if (r < 0 && errno != EINTR) break;
        if (r > 0) {
            ssize_t n = recv(SOCKET, tampon.get(), sound::Relais::TAILLE_MAX, 0);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) break;
            if (n > 0 && tampon[static_cast<std::size_t>(n) - 1] == '\0') {
                std::vector<std::string> argv;
                for (const char* c = tampon.get(); c < tampon.get() + n; c += argv.back().size() + 1)
                    argv.emplace_back(c);
                en_cours = systeme::recolter_tous(en_cours);
                systeme::Lancement options;
                options.sorties_nulles = true;
                if (en_cours < sound::LECTEURS_MAX && systeme::lancer(argv, options)) ++en_cours;
            }
        }
        en_cours = systeme::recolter_tous(en_cours);
    }
    systeme::recolter_tous(en_cours);
    return 0;
}
