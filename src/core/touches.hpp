// The keypad's keys and the keyboard mapping: which key does what.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace core {

// The keypad keys, in the order they are created and placed, four to a row.
inline constexpr std::array<std::string_view, 16> boutons{"7", "8", "9", "/", "4", "5", "6", "*",
                                                          "1", "2", "3", "-", "0", ".", "=", "+"};

// What a key press does, by keysym.
struct ActionClavier {
    enum class Genre { ajouter, egal, effacer_dernier, reinitialiser };
    Genre genre;
    std::string_view texte;  // the text appended, for `ajouter`
};

// The mapping's entry for `keysym`, or nothing for a key it ignores.
std::optional<ActionClavier> action_clavier(std::string_view keysym);

// The keysym that does what a press on the key `touche` does (a keypad
// key, "C"), the main keyboard's before the keypad's; empty for a key that
// no key of the keyboard does.
std::string_view raccourci(std::string_view touche);

}  // namespace core
