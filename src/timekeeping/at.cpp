#include "timekeeping/at.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "sound/processus.hpp"
#include "timekeeping/fichiers.hpp"

namespace temps {
namespace {

// Keeps SIGPIPE blocked while we write to a child that may already have
// ended, so that the write fails with EPIPE instead of killing us (outside
// Tcl, SIGPIPE is not ignored). A SIGPIPE raised meanwhile is consumed.
class SansSigpipe {
public:
    SansSigpipe() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t en_attente;
        sigemptyset(&en_attente);
        sigpending(&en_attente);
        deja_en_attente_ = sigismember(&en_attente, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &ancien_);
    }
    ~SansSigpipe() {
        if (!deja_en_attente_) {
            const timespec zero{};
            while (sigtimedwait(&pipe_, nullptr, &zero) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &ancien_, nullptr);
    }
    SansSigpipe(const SansSigpipe&) = delete;
    SansSigpipe& operator=(const SansSigpipe&) = delete;

private:
    sigset_t pipe_, ancien_;
    bool deja_en_attente_ = false;
};

// Writes all of `texte`; stops quietly when the reader has gone (EPIPE):
// `at` may end without reading it all.
void ecrire_au_lecteur(int fd, std::string_view texte) {
    SansSigpipe garde;
    static_cast<void>(ecrire_tout(fd, texte));
}

}  // namespace

std::string citer_sh(std::string_view texte) {
    std::string r = "'";
    for (char c : texte) {
        if (c == '\'')
            r += "'\\''";
        else
            r += c;
    }
    r += '\'';
    return r;
}

std::string ligne_aplay(std::string_view chemin) { return "aplay " + citer_sh(chemin) + "\n"; }

std::optional<std::string> remettre_a_at(const std::string& heure, std::string_view ligne) {
    int tube[2];
    if (::pipe2(tube, O_CLOEXEC) != 0) return std::string(std::strerror(errno));
    // With our own standard input closed, the read end may already be
    // descriptor 0: it must then survive the exec.
    if (tube[0] == STDIN_FILENO) ::fcntl(tube[0], F_SETFD, 0);

    son::Lancement options;
    options.entree = tube[0];
    std::optional<pid_t> pid = son::lancer({"at", heure}, options);
    int erreur = errno;
    ::close(tube[0]);
    if (!pid) {
        ::close(tube[1]);
        return std::string(std::strerror(erreur));
    }
    ecrire_au_lecteur(tube[1], ligne);
    ::close(tube[1]);
    son::attendre(*pid);
    return std::nullopt;
}

}  // namespace temps
