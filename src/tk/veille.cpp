#include "tk/veille.hpp"

#include <exception>

#include <tcl.h>

#include "system/signaler.hpp"

namespace tk {

Veille::Veille(int fd, int masque, std::function<void(int)> action) : fd_(fd), action_(std::move(action)) {
    int tcl = 0;
    if (masque & LECTURE) tcl |= TCL_READABLE;
    if (masque & ECRITURE) tcl |= TCL_WRITABLE;
    if (masque & EXCEPTION) tcl |= TCL_EXCEPTION;
    Tcl_CreateFileHandler(fd_, tcl, pret, this);
}

Veille::~Veille() { Tcl_DeleteFileHandler(fd_); }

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
