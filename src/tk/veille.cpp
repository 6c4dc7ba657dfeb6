#include "tk/veille.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <exception>

#include <tcl.h>

#include "systeme/signaler.hpp"

namespace tk {

// Tcl watches a copy of the descriptor, ours alone: its owner may close
// the original at any time (a D-Bus library closes a connection's socket
// as it drops it), and Tcl 9.0's epoll notifier panics when told to stop
// watching a descriptor that is closed, or that another file has taken.
Veille::Veille(int fd, int masque, std::function<void(int)> action)
    : fd_(::fcntl(fd, F_DUPFD_CLOEXEC, 0)), action_(std::move(action)) {
    if (fd_ < 0) return;
    int tcl = 0;
    if (masque & LECTURE) tcl |= TCL_READABLE;
    if (masque & ECRITURE) tcl |= TCL_WRITABLE;
    if (masque & EXCEPTION) tcl |= TCL_EXCEPTION;
    Tcl_CreateFileHandler(fd_, tcl, pret, this);
}

Veille::~Veille() {
    if (fd_ < 0) return;
    Tcl_DeleteFileHandler(fd_);
    ::close(fd_);
}

void Veille::pret(void* cd, int masque) {
    auto* v = static_cast<Veille*>(cd);
    int pret = 0;
    if (masque & TCL_READABLE) pret |= LECTURE;
    if (masque & TCL_WRITABLE) pret |= ECRITURE;
    if (masque & TCL_EXCEPTION) pret |= EXCEPTION;
    // The action may destroy this watch: it runs from a copy.
    auto action = v->action_;
    try {
        action(pret);
    } catch (const std::exception& e) {
        systeme::signaler(e.what());
    } catch (...) {
        systeme::signaler("erreur inconnue dans une veille");
    }
}

}  // namespace tk
