#include "sound/relais.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "system/processus.hpp"

#ifndef VORNICELLE_LIBEXECDIR_RELATIF
#define VORNICELLE_LIBEXECDIR_RELATIF "../libexec/vornicelle"
#endif

namespace son {

std::string programme_relais() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path dossier = fs::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec) return {};
    // Installed: in our own folder of helper programs; built: beside the program.
    for (const fs::path& p : {dossier / VORNICELLE_LIBEXECDIR_RELATIF / NOM_RELAIS, dossier / NOM_RELAIS})
        if (::access(p.c_str(), X_OK) == 0) return p.lexically_normal().string();
    return {};
}

std::unique_ptr<Relais> Relais::demarrer(const std::string& programme) {
    if (programme.empty()) return nullptr;
    int fds[2];
    // Message boundaries are kept, so one send is one player.
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0) return nullptr;
    // The helper's end becomes its descriptor 3, which it must not be already
    // (it would keep close-on-exec).
    if (fds[1] == 3) {
        int autre = fcntl(fds[1], F_DUPFD_CLOEXEC, 4);
        close(fds[1]);
        fds[1] = autre;
    }
    std::optional<pid_t> pid;
    if (fds[1] >= 0) {
        systeme::Lancement options;
        options.troisieme = fds[1];
        pid = systeme::lancer({programme}, options);
        close(fds[1]);
    }
    if (!pid) {
        close(fds[0]);
        return nullptr;
    }
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    return std::unique_ptr<Relais>(new Relais(*pid, fds[0]));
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
