#include "sound/relais.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "system/processus.hpp"

namespace son {
namespace {

// How often the helper looks for ended players while any are running.
constexpr int DELAI_RECOLTE_MS = 250;

// The helper's whole life: one message per player, each the arguments
// joined by NULs; ended players are collected after every start and on a
// short timer while any run. Ends when the program's end of the socket is
// closed.
[[noreturn]] void servir(int fd) {
    prctl(PR_SET_NAME, "vornicelle-son");
    std::vector<char> tampon(Relais::TAILLE_MAX);
    std::size_t en_cours = 0;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        int r = poll(&p, 1, en_cours ? DELAI_RECOLTE_MS : -1);
        if (r < 0 && errno != EINTR) break;
        if (r > 0) {
            ssize_t n = recv(fd, tampon.data(), tampon.size(), 0);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) break;
            if (n > 0 && tampon[static_cast<std::size_t>(n) - 1] == '\0') {
                std::vector<std::string> argv;
                for (const char* c = tampon.data(); c < tampon.data() + n; c += argv.back().size() + 1)
                    argv.emplace_back(c);
                systeme::Lancement options;
                options.sorties_nulles = true;
                if (systeme::lancer(argv, options)) ++en_cours;
            }
        }
        while (en_cours && waitpid(-1, nullptr, WNOHANG) > 0) --en_cours;
    }
    while (en_cours && waitpid(-1, nullptr, WNOHANG) > 0) --en_cours;
    _exit(0);
}

}  // namespace

std::unique_ptr<Relais> Relais::demarrer() {
    int fds[2];
    // Message boundaries are kept, so one send is one player.
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0) return nullptr;
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return nullptr;
    }
    if (pid == 0) {
        close(fds[0]);
        servir(fds[1]);
    }
    close(fds[1]);
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    return std::unique_ptr<Relais>(new Relais(pid, fds[0]));
}

Relais::~Relais() {
    if (fd_ >= 0) close(fd_);
    if (!fini_)
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
}

bool Relais::lancer(const std::vector<std::string>& argv) {
    if (fd_ < 0) {
        if (!fini_) fini_ = waitpid(pid_, nullptr, WNOHANG) == pid_;
        return false;
    }
    if (argv.empty()) return false;
    std::string message;
    for (const auto& a : argv) {
        if (a.find('\0') != std::string::npos) return false;
        message += a;
        message += '\0';
    }
    if (message.size() > TAILLE_MAX) return false;
    for (;;) {
        if (send(fd_, message.data(), message.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(message.size()))
            return true;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != ENOBUFS) {
            // The helper is gone: stop asking it, and collect it if it has
            // ended, so that it does not stay defunct.
            close(fd_);
            fd_ = -1;
            fini_ = waitpid(pid_, nullptr, WNOHANG) == pid_;
        }
        return false;
    }
}

}  // namespace son
