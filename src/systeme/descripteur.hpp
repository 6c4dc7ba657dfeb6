// The owner of one file descriptor, which it closes when it goes.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "systeme/resultat.hpp"

namespace systeme {

class Descripteur {
public:
    Descripteur() = default;
    explicit Descripteur(int fd) : fd_(fd) {}
    Descripteur(Descripteur&& autre) noexcept : fd_(std::exchange(autre.fd_, -1)) {}
    Descripteur& operator=(Descripteur&& autre) noexcept {
        if (this != &autre) {
            static_cast<void>(fermer());  // given up: see the destructor
            fd_ = std::exchange(autre.fd_, -1);
        }
        return *this;
    }
    Descripteur(const Descripteur&) = delete;
    Descripteur& operator=(const Descripteur&) = delete;
    // A descriptor given up unclosed has nobody left to hear of a failed
    // close(); whoever must know closes it with fermer() first. (On Linux
    // the descriptor is released even then.)
    ~Descripteur() { static_cast<void>(fermer()); }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

    // Closes it now: done (also when there was nothing to close), or the
    // reason close() gave.
    Fait fermer() {
        if (fd_ < 0) return {};
        if (::close(std::exchange(fd_, -1)) != 0) return Echec{std::strerror(errno)};
        return {};
    }

private:
    int fd_ = -1;
};

}  // namespace systeme
