#include "sound/relais.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "systeme/processus.hpp"

#ifndef VORNICELLE_LIBEXECDIR_RELATIF
#define VORNICELLE_LIBEXECDIR_RELATIF "../libexec/vornicelle"
#endif

namespace sound {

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
    systeme::Descripteur le_notre(fds[0]), le_sien(fds[1]);
    // The helper's end becomes its descriptor 3, which it must not be already
    // (it would keep close-on-exec).
    if (le_sien.get() == 3) le_sien = systeme::Descripteur(fcntl(le_sien.get(), F_DUPFD_CLOEXEC, 4));
    if (!le_sien) return nullptr;
    systeme::Lancement options;
    options.troisieme = le_sien.get();
    systeme::Resultat<pid_t> pid = systeme::lancer({programme}, options);
    if (!pid) return nullptr;
    fcntl(le_notre.get(), F_SETFL, fcntl(le_notre.get(), F_GETFL) | O_NONBLOCK);
    return std::unique_ptr<Relais>(new Relais(*pid, std::move(le_notre)));
}

Relais::~Relais() {
    // Closing our end is what tells the helper to finish; the wait below is
    // all that matters after it.
    static_cast<void>(fd_.fermer());
    if (!fini_)
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
}

bool Relais::lancer(const std::vector<std::string>& argv) {
    if (fd_ && waitpid(pid_, nullptr, WNOHANG) == pid_) {
        // Ended (killed, say) since the last message: a message sent now
        // would wait in the socket for nobody.
        fini_ = true;
        static_cast<void>(fd_.fermer());  // a socket nobody reads: nothing to lose
    }
    if (!fd_) {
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
        if (send(fd_.get(), message.data(), message.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(message.size()))
            return true;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != ENOBUFS) {
            // The helper's end is closed (EPIPE, ECONNRESET…): it is gone,
            // or going. Stop asking it, and collect it if it has ended, so
            // that it does not stay defunct.
            static_cast<void>(fd_.fermer());  // its other end is closed already
            fini_ = waitpid(pid_, nullptr, WNOHANG) == pid_;
        }
        return false;
    }
}

}  // namespace sound
