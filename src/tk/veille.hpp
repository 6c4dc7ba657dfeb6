// Watching a file descriptor from Tcl's event loop: an action runs each
// time the loop sees it ready, for as long as the watch lives.
#pragma once

#include <functional>

namespace tk {

class Veille {
public:
    // What to wait for, and what was seen: any of these, or'ed.
    static constexpr int LECTURE = 1;
    static constexpr int ECRITURE = 2;
    static constexpr int EXCEPTION = 4;

    // Watches `fd` through a copy of its own: the owner may close `fd`
    // while it is watched (nothing is seen of it from then on). When no
    // copy can be made (no descriptor left), nothing is watched.
    Veille(int fd, int masque, std::function<void(int pret)> action);
    bool surveille() const { return fd_ >= 0; }
    Veille(const Veille&) = delete;
    Veille& operator=(const Veille&) = delete;
    ~Veille();

private:
    static void pret(void* cd, int masque);
    int fd_;
    std::function<void(int)> action_;
};

}  // namespace tk
