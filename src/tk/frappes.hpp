// Every key press and release that the program receives, as X reports it,
// handed to one action before Tk acts on it: the action may take the key,
// and then Tk never sees it (no binding, no focus traversal, no typing).
// A screen reader's own commands travel this way.
#pragma once

#include <functional>
#include <string>

#include "tk/generique.hpp"

namespace tk {

struct Frappe {
    bool appui = true;        // a press; false for a release
    unsigned etat = 0;        // the modifiers' state (X's ShiftMask, ControlMask…)
    unsigned long keysym = 0; // the key's symbol, shift applied
    unsigned code = 0;        // the hardware key code
    // What the key types, in UTF-8, when it types a visible character;
    // otherwise the keysym's X name ("Insert", "Return", "space").
    std::string texte;
    unsigned long temps = 0;  // the server's time, in ms
};

class Frappes {
public:
    // `action` answers true to take the key.
    explicit Frappes(std::function<bool(const Frappe&)> action);
    Frappes(const Frappes&) = delete;
    Frappes& operator=(const Frappes&) = delete;

private:
    Generique generique_;
};

}  // namespace tk
