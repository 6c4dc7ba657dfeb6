#include "conversion.hpp"

#include <mpfr.h>

#include <algorithm>

namespace calc::detail {
namespace {

// MPFR rounds to 53 bits in its (wide) default exponent range. Brought into a
// double's range (values in [0.5, 1) * 2^e, e from -1073 to 1024) by
// mpfr_check_range and mpfr_subnormalize, both told which way the first
// rounding went, the result is exactly the IEEE double, subnormals and
// overflow included. The range is MPFR's global state: put back afterwards.
//
// Measured against the hand-written rounding this replaces (bench_calc,
// RelWithDebInfo, CPU time, median of 5 interleaved runs, loaded machine,
// 2026-12-17): the quotient of two million-bit integers 1260 -> 927 us, of
// small ones 112 -> 113 ns; a million-bit integer 6 -> 71 ns, slower but
// far below the cheapest evaluation ("7+5", 330 ns), so one mechanism serves
// both.
class PlageDouble {
public:
    PlageDouble() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
        mpfr_set_emin(-1073);
        mpfr_set_emax(1024);
    }
    ~PlageDouble() {
        mpfr_set_emin(emin_);
        mpfr_set_emax(emax_);
    }
    PlageDouble(const PlageDouble&) = delete;
    PlageDouble& operator=(const PlageDouble&) = delete;

private:
    mpfr_exp_t emin_, emax_;
};

class Flottant {
public:
    explicit Flottant(mpfr_prec_t precision) { mpfr_init2(f_, std::max<mpfr_prec_t>(precision, MPFR_PREC_MIN)); }
    ~Flottant() { mpfr_clear(f_); }
    Flottant(const Flottant&) = delete;
    Flottant& operator=(const Flottant&) = delete;
    mpfr_ptr get() { return f_; }

private:
    mpfr_t f_;
};

// The double that `r` (53 bits, rounded with `inexact`) stands for.
std::optional<double> vers_double(mpfr_ptr r, int inexact) {
    PlageDouble plage;
    inexact = mpfr_check_range(r, inexact, MPFR_RNDN);
    mpfr_subnormalize(r, inexact, MPFR_RNDN);
    if (mpfr_inf_p(r)) return std::nullopt;
    return mpfr_get_d(r, MPFR_RNDN);
}

}  // namespace

std::optional<double> entier_vers_double(mpz_srcptr z) {
    Flottant r(53);
    const int inexact = mpfr_set_z(r.get(), z, MPFR_RNDN);
    return vers_double(r.get(), inexact);
}

std::optional<double> quotient_vers_double(mpz_srcptr a, mpz_srcptr b) {
    // a exactly, then one correctly rounded division by the integer b: MPFR
    // looks only at the leading limbs it needs, where a long division of the
    // whole numerator took a millisecond for million-bit operands.
    Flottant x(static_cast<mpfr_prec_t>(mpz_sizeinbase(a, 2)));
    mpfr_set_z(x.get(), a, MPFR_RNDN);
    Flottant r(53);
    const int inexact = mpfr_div_z(r.get(), x.get(), b, MPFR_RNDN);
    return vers_double(r.get(), inexact);
}

}  // namespace calc::detail
