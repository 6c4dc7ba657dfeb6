#include "tk/activite.hpp"

#include <exception>
#include <utility>

#include <tk.h>

#include "systeme/signaler.hpp"

namespace tk {

struct Activite::Veilleur {
    std::function<void()> action;
};

namespace {

int generique(ClientData cd, XEvent* ev) {
    switch (ev->type) {
    case KeyPress:
    case ButtonPress:
    case FocusIn:
    case FocusOut:
        break;
    default:
        return 0;
    }
    try {
        static_cast<Activite::Veilleur*>(cd)->action();
    } catch (const std::exception& e) {
        systeme::signaler(e.what());
    } catch (...) {
        systeme::signaler("unknown exception after an input event");
    }
    // Tk goes on with the event as if nobody had seen it.
    return 0;
}

}  // namespace

// Tk's generic handlers belong to the thread and see every event first,
// whatever window it is for.
Activite::Activite(std::function<void()> action) : veilleur_(std::make_unique<Veilleur>(Veilleur{std::move(action)})) {
    Tk_CreateGenericHandler(generique, veilleur_.get());
}

Activite::~Activite() { Tk_DeleteGenericHandler(generique, veilleur_.get()); }

}  // namespace tk
