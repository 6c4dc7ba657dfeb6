// Exact integers to doubles, correctly rounded (ties to even). mpz_get_d
// truncates, so the rounding is done here from the leading bits and a sticky
// bit for the rest.
#pragma once

#include <gmp.h>

#include <cstdint>
#include <optional>

namespace calc::detail {

// The double nearest to (q + f) * 2^e, where 0 <= f < 1 and f > 0 exactly
// when `reste` is set; subnormals included. Empty when it rounds to 2^1024 or
// beyond. q must have at least 55 significant bits whenever `reste` is set,
// or lie where a double cannot hold the bit below q's lowest.
std::optional<double> arrondi_binaire(std::uint64_t q, bool reste, long long e);

// The double nearest to the integer; empty from 2^1024 - 2^970 on (in
// magnitude), which would round to 2^1024.
std::optional<double> entier_vers_double(mpz_srcptr z);

// The double nearest to the exact quotient a / b (b not zero), subnormals
// included, a zero being -0.0 when exactly one operand is negative. Empty when
// the quotient would round to 2^1024 or beyond in magnitude.
std::optional<double> quotient_vers_double(mpz_srcptr a, mpz_srcptr b);

}  // namespace calc::detail
