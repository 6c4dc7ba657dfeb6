#include "nombre.hpp"

#include <charconv>
#include <cmath>

namespace calc {
namespace {

// A double has at most 1074 digits after the point (2^-1074 needs them all):
// beyond that many places, rounding changes nothing.
constexpr int MAX_DECIMALES_UTILES = 1074;

// std::to_chars with a precision writes the exact binary value rounded to
// that many places (ties to even on the exact value, which a double rarely
// meets); std::from_chars reads that decimal back correctly rounded.
double arrondir_double(double x, int decimales) {
    if (!std::isfinite(x) || std::trunc(x) == x) return x;  // also every |x| >= 2^52
    if (decimales > MAX_DECIMALES_UTILES) return x;
    // Sign, 16 integer digits (|x| < 2^52), the point and the decimals.
    char texte[1 + 16 + 1 + MAX_DECIMALES_UTILES];
    const auto ecrit = std::to_chars(texte, texte + sizeof texte, x, std::chars_format::fixed, decimales);
    if (ecrit.ec != std::errc()) return x;
    double r = 0.0;
    const auto lu = std::from_chars(texte, ecrit.ptr, r);
    if (lu.ec != std::errc()) return x;
    return std::copysign(r, x);  // -0.00001 rounds to -0.0
}

}  // namespace

Nombre arrondir(const Nombre& valeur, int decimales) {
    if (valeur.est_entier()) return valeur;
    return Nombre(arrondir_double(valeur.valeur_double(), decimales < 0 ? 0 : decimales));
}

}  // namespace calc
