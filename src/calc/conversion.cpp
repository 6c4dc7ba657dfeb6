#include "conversion.hpp"

#include <gmpxx.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace calc::detail {
namespace {

constexpr int BITS_MANTISSE = 53;
constexpr long long EXPOSANT_MIN = -1074;  // weight of the smallest subnormal's bit
constexpr long long EXPOSANT_MAX = 1024;   // 2^1024 is out of range

static_assert(sizeof(mp_limb_t) == sizeof(std::uint64_t), "64-bit limbs expected");

std::optional<double> signe(std::optional<double> v, bool negatif) {
    if (v && negatif) return -*v;
    return v;
}

}  // namespace

std::optional<double> arrondi_binaire(std::uint64_t q, bool reste, long long e) {
    if (q == 0) return 0.0;
    const long long bits = std::bit_width(q);
    if (bits + e > EXPOSANT_MAX) return std::nullopt;
    // Weight of the last bit the double keeps.
    const long long dernier = std::max(bits + e - BITS_MANTISSE, EXPOSANT_MIN);
    const long long perdus = dernier - e;
    if (perdus <= 0) {
        // Every bit of q fits; `reste` is then never set by the callers.
        double v = std::ldexp(static_cast<double>(q), static_cast<int>(e));
        if (std::isinf(v)) return std::nullopt;
        return v;
    }
    if (perdus > 64) return 0.0;  // under half the smallest subnormal
    const unsigned __int128 q128 = q;
    std::uint64_t m = static_cast<std::uint64_t>(q128 >> perdus);
    const unsigned __int128 bas = q128 - (static_cast<unsigned __int128>(m) << perdus);
    const unsigned __int128 moitie = static_cast<unsigned __int128>(1) << (perdus - 1);
    if (bas > moitie || (bas == moitie && (reste || (m & 1) != 0))) ++m;
    // m <= 2^53, exact in a double; ldexp is exact here or overflows.
    double v = std::ldexp(static_cast<double>(m), static_cast<int>(dernier));
    if (std::isinf(v)) return std::nullopt;
    return v;
}

std::optional<double> entier_vers_double(mpz_srcptr z) {
    const int s = mpz_sgn(z);
    if (s == 0) return 0.0;
    const std::size_t bits = mpz_sizeinbase(z, 2);
    if (bits > static_cast<std::size_t>(EXPOSANT_MAX)) return std::nullopt;
    if (bits <= 64) return signe(arrondi_binaire(mpz_getlimbn(z, 0), false, 0), s < 0);
    const mp_bitcnt_t decalage = bits - 64;
    mpz_class haut;
    mpz_tdiv_q_2exp(haut.get_mpz_t(), z, decalage);  // magnitude's top 64 bits
    // The lowest set bit of -x is that of x, so this works for either sign.
    const bool reste = mpz_scan1(z, 0) < decalage;
    return signe(arrondi_binaire(mpz_getlimbn(haut.get_mpz_t(), 0), reste,
                                 static_cast<long long>(decalage)),
                 s < 0);
}

std::optional<double> quotient_vers_double(mpz_srcptr a, mpz_srcptr b) {
    const bool negatif = (mpz_sgn(a) < 0) != (mpz_sgn(b) < 0);
    if (mpz_sgn(a) == 0) return negatif ? -0.0 : 0.0;
    const long long na = static_cast<long long>(mpz_sizeinbase(a, 2));
    const long long nb = static_cast<long long>(mpz_sizeinbase(b, 2));
    // 2^(na-nb-1) < |a/b| < 2^(na-nb+1)
    if (na - nb - 1 >= EXPOSANT_MAX) return std::nullopt;
    if (na - nb + 1 < EXPOSANT_MIN - 1) return negatif ? -0.0 : 0.0;

    // q = floor(|a| * 2^s / |b|) with 56 or 57 bits, the rest as a sticky bit.
    const long long s = 56 - (na - nb);
    mpz_class num, den, q, r;
    mpz_abs(num.get_mpz_t(), a);
    mpz_abs(den.get_mpz_t(), b);
    if (s >= 0)
        mpz_mul_2exp(num.get_mpz_t(), num.get_mpz_t(), static_cast<mp_bitcnt_t>(s));
    else
        mpz_mul_2exp(den.get_mpz_t(), den.get_mpz_t(), static_cast<mp_bitcnt_t>(-s));
    mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), num.get_mpz_t(), den.get_mpz_t());
    return signe(arrondi_binaire(mpz_getlimbn(q.get_mpz_t(), 0), mpz_sgn(r.get_mpz_t()) != 0, -s),
                 negatif);
}

}  // namespace calc::detail
