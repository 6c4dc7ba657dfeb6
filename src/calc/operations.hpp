// The evaluator's operators on Nombre values: exact on two integers, IEEE on
// doubles (an integer meeting a double is converted first, which can fail).
#pragma once

#include "nombre.hpp"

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

// The integer work an evaluation may still spend, in bits of operands and
// results (see MAX_TRAVAIL_BITS). Every integer operation is charged before
// GMP does it.
class Budget {
public:
    explicit Budget(std::uint64_t bits) : restant_(bits) {}
    bool depenser(std::uint64_t bits) {
        if (bits > restant_) return false;
        restant_ -= bits;
        return true;
    }

private:
    std::uint64_t restant_;
};

// Empty on any failure: zero divisor, integer too large for a double where
// one is needed, integer result beyond MAX_BITS_ENTIER or beyond the budget,
// failing double power.
std::optional<Nombre> operer(Operateur op, const Nombre& a, const Nombre& b, Budget& budget);

// The sign "-": exact for an integer, flips the sign bit of a double.
std::optional<Nombre> opposer(const Nombre& a, Budget& budget);

}  // namespace calc::detail
