#include "conversion.hpp"
#include "nombre.hpp"

#include <cmath>

namespace calc {
namespace {

// A double has at most 1074 digits after the point (2^-1074 needs them all):
// beyond that many places, rounding changes nothing.
constexpr int MAX_DECIMALES_UTILES = 1074;

double arrondir_double(double x, int decimales) {
    if (!std::isfinite(x) || std::trunc(x) == x) return x;  // also every |x| >= 2^52
    if (decimales > MAX_DECIMALES_UTILES) return x;

    // |x| = m * 2^-s exactly, with m an integer of at most 53 bits and s > 0.
    int exposant = 0;
    const double fraction = std::frexp(std::fabs(x), &exposant);
    const mpz_class m(std::ldexp(fraction, 53));
    const unsigned long s = static_cast<unsigned long>(53 - exposant);

    // k = round(m * 10^d / 2^s), ties to even.
    mpz_class dix;
    mpz_ui_pow_ui(dix.get_mpz_t(), 10, static_cast<unsigned long>(decimales));
    const mpz_class n = m * dix;
    mpz_class k, reste, moitie;
    mpz_fdiv_q_2exp(k.get_mpz_t(), n.get_mpz_t(), s);
    mpz_fdiv_r_2exp(reste.get_mpz_t(), n.get_mpz_t(), s);
    mpz_setbit(moitie.get_mpz_t(), s - 1);
    const int c = mpz_cmp(reste.get_mpz_t(), moitie.get_mpz_t());
    if (c > 0 || (c == 0 && mpz_odd_p(k.get_mpz_t()))) ++k;

    // k / 10^d is below 2^53, so the conversion cannot fail.
    const double r = detail::quotient_vers_double(k.get_mpz_t(), dix.get_mpz_t()).value_or(0.0);
    return std::copysign(r, x);
}

}  // namespace

Nombre arrondir(const Nombre& valeur, int decimales) {
    if (valeur.est_entier()) return valeur;
    return Nombre(arrondir_double(valeur.as_double(), decimales < 0 ? 0 : decimales));
}

}  // namespace calc
