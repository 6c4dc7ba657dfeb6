// What the calculator's rules need of the display field: the timekeeping
// features' operations, and the edits that the keys make.
#pragma once

#include <string_view>

#include "timekeeping/affichage.hpp"

namespace noyau {

class Champ : public temps::Affichage {
public:
    // Length in characters.
    virtual long longueur() const = 0;
    virtual void inserer_fin(std::string_view texte) = 0;
    virtual void vider() = 0;
    // Deletes the last character, if there is one.
    virtual void supprimer_dernier() = 0;
};

// What the display's clear and reset do first: the stopwatch's reset,
// then the countdown's.
class RemiseTemps {
public:
    virtual ~RemiseTemps() = default;
    virtual void reset_chrono() = 0;
    virtual void reset_minuteur() = 0;
};

// Whether `texte` is the lone "0", the field's empty state, which the next
// text typed or appended replaces.
inline bool zero_seul(std::string_view texte) { return texte == "0"; }

}  // namespace noyau
