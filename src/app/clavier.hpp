// The keypad (sixteen keys in rows 8 to 11) and the keyboard binding: how
// clicks and key presses reach the calculator's rules.
#pragma once

#include <string_view>

#include "acces/modele.hpp"
#include "core/calculatrice.hpp"
#include "core/touches.hpp"
#include "look/disposition.hpp"
#include "look/palette.hpp"
#include "tk/interp.hpp"
#include "widgets/echelle.hpp"

namespace app {

inline constexpr int PREMIERE_RANGEE_PAVE = look::PREMIERE_RANGEE_PAVE;

struct CouleursTouche {
    std::string_view c1;  // passed to bouton_degrade as c1 and c2
    std::string_view c2;
};

// The colours of a keypad key: operators, "=", or the digits and ".".
CouleursTouche couleurs_touche(std::string_view touche);

// What a keypad key means, in words ("Moins" for "-"), as a screen reader
// describes it.
std::string_view sens_touche(std::string_view touche);

class Clavier {
public:
    // Each key is described in `modele`, when given, for screen readers.
    Clavier(const tk::Interp& interp, core::Calculatrice& calculatrice, widgets::Echelle echelle = {},
            acces::Modele* modele = nullptr)
        : interp_(interp), calculatrice_(calculatrice), echelle_(echelle), modele_(modele) {}
    Clavier(const Clavier&) = delete;
    Clavier& operator=(const Clavier&) = delete;

    // Creates the sixteen keypad keys of `core::boutons` and places them
    // from row 8.
    void creer_pave();
    // Binds the mapping to every key press in the main window: the keysym
    // and whether the display field has the keyboard go to the calculator.
    void lier_clavier();

private:
    const tk::Interp& interp_;
    core::Calculatrice& calculatrice_;
    widgets::Echelle echelle_;
    acces::Modele* modele_;
};

}  // namespace app
