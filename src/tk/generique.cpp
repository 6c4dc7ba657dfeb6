#include "tk/generique.hpp"

#include <exception>
#include <string>
#include <utility>

#include <tk.h>

#include "systeme/signaler.hpp"

namespace tk {

struct Generique::Veilleur {
    std::function<bool(XEvent&)> action;
    const char* quoi;
};

namespace {

int generique(ClientData cd, XEvent* ev) {
    auto* v = static_cast<Generique::Veilleur*>(cd);
    try {
        return v->action(*ev) ? 1 : 0;
    } catch (const std::exception& e) {
        systeme::signaler(e.what());
    } catch (...) {
        systeme::signaler(std::string("unknown exception in ") + v->quoi);
    }
    // Tk goes on with the event as if nobody had seen it.
    return 0;
}

}  // namespace

// Tk's generic handlers belong to the thread, and run in the order they
// were made.
Generique::Generique(std::function<bool(XEvent&)> action, const char* quoi)
    : veilleur_(std::make_unique<Veilleur>(Veilleur{std::move(action), quoi})) {
    Tk_CreateGenericHandler(generique, veilleur_.get());
}

Generique::~Generique() { Tk_DeleteGenericHandler(generique, veilleur_.get()); }

}  // namespace tk
