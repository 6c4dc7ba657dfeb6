// The keypad (sixteen keys in rows 8 to 11), the "=" action and the
// keyboard mapping: how clicks and key presses reach the display field.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "app/ecran.hpp"
#include "sound/sons.hpp"
#include "tk/interp.hpp"
#include "widgets/echelle.hpp"

namespace app {

// The keypad keys, in the order they are created and placed, four to a row.
inline constexpr std::array<std::string_view, 16> boutons{"7", "8", "9", "/", "4", "5", "6", "*",
                                                          "1", "2", "3", "-", "0", ".", "=", "+"};
inline constexpr int PREMIERE_RANGEE_PAVE = apparence::PREMIERE_RANGEE_PAVE;

struct CouleursTouche {
    std::string_view c1;  // passed to bouton_degrade as c1 and c2
    std::string_view c2;
};

// The colours of a keypad key: operators, "=", or the digits and ".".
CouleursTouche couleurs_touche(std::string_view touche);

// What a key press does, by keysym.
struct ActionClavier {
    enum class Genre { ajouter, egal, effacer_dernier, reinitialiser };
    Genre genre;
    std::string_view texte;  // the text appended, for `ajouter`
};

// The mapping's entry for `keysym`, or nothing for a key it ignores.
std::optional<ActionClavier> action_clavier(std::string_view keysym);

class Clavier {
public:
    Clavier(const tk::Interp& interp, Ecran& ecran, son::Sons& sons, widgets::Echelle echelle = {})
        : interp_(interp), ecran_(ecran), sons_(sons), echelle_(echelle) {}
    Clavier(const Clavier&) = delete;
    Clavier& operator=(const Clavier&) = delete;

    // Creates the sixteen keypad keys and places them from row 8.
    void creer_pave();
    // Binds the mapping to every key press in the main window.
    void lier_clavier();

    // The action of keypad key `touche`: the click, then "=" or an append.
    void appuyer(std::string_view touche);
    // The "=" action: the field's text evaluated, rounded and written back,
    // or the error text with the error sound.
    void calculer();
    // The mapping: runs the action of `keysym`, pressed in window `fenetre`,
    // if it has one. In the display field, whose own editing has already
    // typed the character at the cursor or deleted the one before it, only
    // "=" and the reset act.
    void clavier(std::string_view keysym, std::string_view fenetre = ".");

private:
    const tk::Interp& interp_;
    Ecran& ecran_;
    son::Sons& sons_;
    widgets::Echelle echelle_;
};

}  // namespace app
