// The user's input, as Tk sees it: an action runs at every key press,
// every mouse button press and every change of the keyboard focus, in any
// window of the program, before any binding sees the event (a binding that
// stops an event hides nothing from it). Nothing else (the pointer's
// moves, exposures, the `send` messages of the tests) runs it.
#pragma once

#include <functional>

#include "tk/generique.hpp"

namespace tk {

class Activite {
public:
    explicit Activite(std::function<void()> action);
    Activite(const Activite&) = delete;
    Activite& operator=(const Activite&) = delete;

private:
    Generique generique_;
};

}  // namespace tk
