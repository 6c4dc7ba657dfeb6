// Integers and integer quotients to doubles, checked against glibc's strtod
// reading a long enough exact decimal expansion.
#include "calc/conversion.hpp"
#include "outils.hpp"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

namespace calc::detail {
namespace {

using essai::bits_de;

mpz_class puissance2(unsigned long n) {
    mpz_class r;
    mpz_setbit(r.get_mpz_t(), n);
    return r;
}

// The nearest double by glibc, or empty when that is an infinity.
std::optional<double> strtod_ou_rien(const std::string& texte) {
    const double d = std::strtod(texte.c_str(), nullptr);
    if (std::isinf(d)) return std::nullopt;
    return d;
}

// a / b as a decimal text precise enough for strtod to round it exactly
// like the exact quotient: 800 significant digits and a final "1" standing
// for any nonzero rest.
std::string texte_quotient(const mpz_class& a, const mpz_class& b) {
    const mpz_class num = abs(a), den = abs(b);
    // Scale so the integer quotient has at least 800 digits.
    const long echelle = 800 - static_cast<long>(mpz_sizeinbase(num.get_mpz_t(), 10)) +
                         static_cast<long>(mpz_sizeinbase(den.get_mpz_t(), 10));
    mpz_class n = num, d = den, p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(std::labs(echelle)));
    if (echelle >= 0) n *= p; else d *= p;
    mpz_class q, r;
    mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), n.get_mpz_t(), d.get_mpz_t());
    std::string t = ((a < 0) != (b < 0) ? "-" : "") + q.get_str();
    if (r != 0) t += "1";
    return t + "e" + std::to_string(-echelle - (r != 0 ? 1 : 0));
}

void verifier_quotient(const mpz_class& a, const mpz_class& b) {
    SCOPED_TRACE(a.get_str() + " / " + b.get_str());
    const auto attendu = strtod_ou_rien(texte_quotient(a, b));
    const auto obtenu = quotient_vers_double(a.get_mpz_t(), b.get_mpz_t());
    ASSERT_EQ(obtenu.has_value(), attendu.has_value());
    if (attendu) {
        EXPECT_EQ(bits_de(*obtenu), bits_de(*attendu));
    }
}

TEST(EntierVersDouble, VecteursDifficiles) {
    const mpz_class p53 = puissance2(53), p64 = puissance2(64), p1024 = puissance2(1024);
    struct Cas {
        mpz_class entier;
        std::optional<double> attendu;
    };
    const Cas cas[] = {
        {0, 0.0},
        {-1, -1.0},
        {p53 + 1, 9007199254740992.0},        // tie, to even (down)
        {p53 + 3, 9007199254740996.0},        // tie, to even (up)
        {-(p53 + 3), -9007199254740996.0},
        {p64 - 1, 18446744073709551616.0},
        {puissance2(200) + puissance2(147), std::ldexp(1.0, 200)},
        {puissance2(200) + puissance2(147) + 1, std::ldexp(1.0 + 0x1p-52, 200)},
        {p1024 - puissance2(971), 1.7976931348623157e308},
        {p1024 - puissance2(970) - 1, 1.7976931348623157e308},
        {p1024 - puissance2(970), std::nullopt},
        {-(p1024 - puissance2(970)), std::nullopt},
        {p1024, std::nullopt},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.entier.get_str());
        const auto r = entier_vers_double(c.entier.get_mpz_t());
        ASSERT_EQ(r.has_value(), c.attendu.has_value());
        if (r) {
            EXPECT_EQ(bits_de(*r), bits_de(*c.attendu));
        }
    }
}

TEST(EntierVersDouble, CommeStrtod) {
    gmp_randclass alea(gmp_randinit_default);
    alea.seed(7);
    std::mt19937 tailles(7);
    for (int i = 0; i < 20000; ++i) {
        const unsigned long n = 1 + tailles() % 1100;
        mpz_class z = alea.get_z_bits(n);
        if (i % 3 == 0) {  // long runs of equal bits around the rounding point
            z = puissance2(n) - 1;
            z -= alea.get_z_bits(tailles() % 64);
        }
        if (i % 2) z = -z;
        SCOPED_TRACE(z.get_str());
        const auto attendu = strtod_ou_rien(z.get_str());
        const auto r = entier_vers_double(z.get_mpz_t());
        ASSERT_EQ(r.has_value(), attendu.has_value());
        if (r) {
            EXPECT_EQ(bits_de(*r), bits_de(*attendu));
        }
    }
}

TEST(QuotientVersDouble, CasParticuliers) {
    const mpz_class p1024 = puissance2(1024);
    EXPECT_EQ(bits_de(*quotient_vers_double(mpz_class(0).get_mpz_t(), mpz_class(-5).get_mpz_t())),
              bits_de(-0.0));
    EXPECT_EQ(bits_de(*quotient_vers_double(mpz_class(0).get_mpz_t(), mpz_class(5).get_mpz_t())),
              bits_de(0.0));
    const mpz_class un(1), moins_un(-1);
    // Exactly at the failure threshold the tie rounds up to 2^1024.
    EXPECT_FALSE(quotient_vers_double(mpz_class(p1024 - puissance2(970)).get_mpz_t(), un.get_mpz_t()));
    EXPECT_FALSE(quotient_vers_double(mpz_class(2 * p1024 - puissance2(971)).get_mpz_t(),
                                      mpz_class(-2).get_mpz_t()));
    EXPECT_EQ(*quotient_vers_double(mpz_class(2 * p1024 - puissance2(971) - 1).get_mpz_t(),
                                    mpz_class(2).get_mpz_t()),
              1.7976931348623157e308);
    // Around the smallest subnormal.
    EXPECT_EQ(*quotient_vers_double(un.get_mpz_t(), puissance2(1075).get_mpz_t()), 0.0);
    EXPECT_EQ(*quotient_vers_double(mpz_class(3).get_mpz_t(), puissance2(1076).get_mpz_t()), 5e-324);
    EXPECT_EQ(bits_de(*quotient_vers_double(moins_un.get_mpz_t(), puissance2(1075).get_mpz_t())),
              bits_de(-0.0));
    EXPECT_EQ(*quotient_vers_double(mpz_class(puissance2(1075) + 1).get_mpz_t(),
                                    puissance2(2150).get_mpz_t()),
              5e-324);
    EXPECT_EQ(bits_de(*quotient_vers_double(moins_un.get_mpz_t(), puissance2(5000).get_mpz_t())),
              bits_de(-0.0));
}

TEST(QuotientVersDouble, CommeStrtod) {
    gmp_randclass alea(gmp_randinit_default);
    alea.seed(11);
    std::mt19937 tailles(11);
    for (int i = 0; i < 20000; ++i) {
        // Sizes chosen so quotients span subnormals, normals and overflow.
        const unsigned long na = 1 + tailles() % 1200, nb = 1 + tailles() % 1200;
        mpz_class a = alea.get_z_bits(na), b = alea.get_z_bits(nb);
        if (b == 0) b = 3;
        if (i % 5 == 0) a = b * alea.get_z_bits(60) + b / 2;  // near halfway cases
        if (i % 2) a = -a;
        if (i % 3 == 0) b = -b;
        verifier_quotient(a, b);
    }
}

}  // namespace
}  // namespace calc::detail
