// What each integer operation costs, estimated from the sizes of its operands
// and result before GMP is called, in units of about a nanosecond on this
// machine (measured: a million-bit power 2.6 ms, product of two half-million
// bit integers 1.1 ms, division of a million-bit integer by a half-million-bit
// one 4.3 ms, addition of two million-bit integers 0.013 ms). The estimates
// err on the high side for linear operations.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

namespace calc::detail {

// Limbs of 64 bits holding that many bits.
inline std::uint64_t membres(std::uint64_t bits) { return (bits + 63) / 64; }

// Multiplying integers of la and lb limbs: schoolbook for small operands,
// n log n once both are large (GMP's Toom and FFT algorithms).
inline std::uint64_t cout_produit(std::uint64_t la, std::uint64_t lb) {
    const std::uint64_t n = la + lb;
    return la + lb + std::min(la * lb, 6 * n * static_cast<std::uint64_t>(std::bit_width(n)));
}

// Dividing la limbs by lb limbs: quotient times divisor for short quotients,
// a few products' worth once both are large.
inline std::uint64_t cout_division(std::uint64_t la, std::uint64_t lb) {
    const std::uint64_t lq = la >= lb ? la - lb + 1 : 1;
    return la + lb + std::min(lq * lb, 20 * la * static_cast<std::uint64_t>(std::bit_width(la)));
}

// A power with a result of lr limbs: its squarings add up to about two
// products of half its size.
inline std::uint64_t cout_puissance(std::uint64_t lr) {
    return lr + 2 * cout_produit(lr / 2 + 1, lr / 2 + 1);
}

// The integer work an evaluation may still spend (see MAX_TRAVAIL). Every
// integer operation is charged before GMP does it.
class Budget {
public:
    explicit Budget(std::uint64_t unites) : restant_(unites) {}
    bool depenser(std::uint64_t unites) {
        if (unites > restant_) return false;
        restant_ -= unites;
        return true;
    }

private:
    std::uint64_t restant_;
};

}  // namespace calc::detail
