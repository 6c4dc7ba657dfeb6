// The evaluator's operators on Nombre values: exact on two integers, IEEE on
// doubles (an integer meeting a double is converted first, which can fail).
#pragma once

#include "nombre.hpp"
#include "travail.hpp"

#include <cstdint>
#include <optional>

namespace calc::detail {

enum class Operateur : std::uint8_t {
    plus,            // +
    moins,           // -
    fois,            // *
    divise,          // /
    divise_entier,   // //
    reste,           // %
    puissance,       // **
};

// Empty on any failure: zero divisor, integer too large for a double where
// one is needed, integer result beyond MAX_BITS_ENTIER or beyond the budget,
// failing double power.
std::optional<Nombre> operer(Operateur op, const Nombre& a, const Nombre& b, Budget& budget);

// The sign "-": exact for an integer, flips the sign bit of a double.
std::optional<Nombre> opposer(const Nombre& a, Budget& budget);

}  // namespace calc::detail
