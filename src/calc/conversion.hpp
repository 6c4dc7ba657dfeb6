// Exact integers and quotients of integers to doubles, correctly rounded
// (ties to even), subnormals included. mpz_get_d truncates; MPFR rounds.
#pragma once

#include <gmp.h>

#include <optional>

namespace calc::detail {

// The double nearest to the integer; empty from 2^1024 - 2^970 on (in
// magnitude), which would round to 2^1024.
std::optional<double> entier_vers_double(mpz_srcptr z);

// The double nearest to the exact quotient a / b (b not zero), subnormals
// included, a zero being -0.0 when exactly one operand is negative. Empty when
// the quotient would round to 2^1024 or beyond in magnitude.
std::optional<double> quotient_vers_double(mpz_srcptr a, mpz_srcptr b);

}  // namespace calc::detail
