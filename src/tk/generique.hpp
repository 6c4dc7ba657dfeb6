// One of Tk's generic handlers: it sees every X event that the program
// receives, whatever window it is for, before Tk dispatches it to any
// binding. The action answers true to end the event there.
#pragma once

#include <functional>
#include <memory>

typedef union _XEvent XEvent;

namespace tk {

class Generique {
public:
    // `quoi` names the handler in a message, should its action throw.
    Generique(std::function<bool(XEvent&)> action, const char* quoi);
    Generique(const Generique&) = delete;
    Generique& operator=(const Generique&) = delete;
    ~Generique();

    struct Veilleur;

private:
    std::unique_ptr<Veilleur> veilleur_;  // what Tk's handler is given
};

}  // namespace tk
