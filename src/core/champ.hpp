// What the calculator's rules need of the display field: the timekeeping
// features' operations, and the edits that the keys make.
#pragma once

#include <string_view>

#include "core/edition.hpp"
#include "timekeeping/affichage.hpp"

namespace core {

class Champ : public timekeeping::Affichage {
public:
    // Length in characters.
    virtual long longueur() const = 0;
    virtual void vider() = 0;
    // Makes a change that `decider` gave, as one write of the program's.
    virtual void changer(const Changement& changement) = 0;
};

// What the display's clear and reset do first: the stopwatch's reset,
// then the countdown's.
class RemiseTemps {
public:
    virtual ~RemiseTemps() = default;
    virtual void reset_chrono() = 0;
    virtual void reset_minuteur() = 0;
};

}  // namespace core
