// Decimal literals shared by lire_nombre and the evaluator's scanner: runs of
// ASCII digits with single underscores between digits, an optional point, an
// optional exponent; and their correctly rounded or exact values.
#pragma once

#include <gmpxx.h>

#include <cstddef>
#include <optional>
#include <string_view>

namespace calc::detail {

// An ASCII digit: expressions are written in ASCII once the display's
// text has been read (any script's digits are rewritten by lire_nombre).
inline bool est_chiffre_ascii(char c) { return c >= '0' && c <= '9'; }

struct Litteral {
    std::string_view entier;     // digits before the point, underscores included
    std::string_view fraction;   // digits after the point, underscores included
    std::string_view exposant;   // digits of the exponent, underscores included
    bool point = false;
    bool a_exposant = false;
    bool exposant_negatif = false;
    std::size_t fin = 0;         // index just past the literal
    std::size_t chiffres = 0;    // digits in all three runs

    // Written with neither point nor exponent.
    bool est_entier() const { return !point && !a_exposant; }
};

// Scans, from `debut`, a mantissa (digits, digits ".", digits "." digits or
// "." digits) and an optional exponent ("e" or "E", optional sign, digits).
// Empty when the text there is not such a literal or breaks the underscore
// rule. What follows the literal is not looked at.
std::optional<Litteral> lire_litteral(std::string_view texte, std::size_t debut);

// The double nearest to the literal's exact value (ties to even): +inf beyond
// the largest double, subnormals, +0.0 below half the smallest one. Never
// negative: literals carry no sign.
double valeur_decimale(const Litteral& litteral);

// The exact value of an integer literal (one that est_entier()).
std::optional<mpz_class> valeur_entiere(const Litteral& litteral);

}  // namespace calc::detail
