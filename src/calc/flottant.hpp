// Arithmetic on doubles with the calculator's rules. NaN signs are produced on
// purpose, never left to the compiler: an invalid operation (inf - inf,
// 0 * inf, inf / inf, remainder of an infinite dividend) gives the processor's
// default NaN, whose sign bit is set, and an operation with a NaN operand gives
// that NaN unchanged (the left one when both are).
#pragma once

#include <bit>
#include <cstdint>
#include <optional>

namespace calc::detail {

// The default NaN of x86-64 (quiet, sign bit set): shown as "-NaN".
inline constexpr double NAN_DEFAUT = std::bit_cast<double>(std::uint64_t{0xFFF8'0000'0000'0000});

// Flips the sign bit, also of zeros and NaNs.
inline double opposer(double x) {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) ^ 0x8000'0000'0000'0000);
}

double somme(double x, double y);
double difference(double x, double y);
double produit(double x, double y);
// IEEE quotient; the caller refuses a zero divisor first.
double quotient(double x, double y);

// The operators "%", "//" and "**" on doubles; y is not zero for the first
// two. Empty where the operation fails (negative base with a non-whole
// exponent, zero to a negative power, overflow of the power).
double reste(double x, double y);
double division_entiere(double x, double y);
std::optional<double> puissance(double x, double y);

}  // namespace calc::detail
