// texte_nombre and arrondir on tables of values, and arrondir against
// glibc's exactly rounded printf("%.*f") read back by strtod.
#include "calc/evaluer.hpp"
#include "calc/nombre.hpp"
#include "outils.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace calc {
namespace {

using essai::bits_de;

constexpr double INF = std::numeric_limits<double>::infinity();
// A quiet NaN with the sign bit set, used to check that a NaN's sign is kept through printing,
// reading and rounding.
const double NAN_NEGATIF = std::bit_cast<double>(std::uint64_t{0xFFF8'0000'0000'0000});

struct Texte {
    double valeur;
    std::string attendu;
};

TEST(TexteNombre, Doubles) {
    // Integral doubles keep ".0"; fixed form holds from 0.0001 up to 1e16 and the exponent form
    // beyond, as the 0.00001 and 1e17 rows show, and the digits are the fewest that read back, as
    // 0.30000000000000004 shows.
    const std::vector<Texte> cas = {
        {12.0, "12.0"},
        {100.0, "100.0"},
        {3.1416, "3.1416"},
        {1.0 / 3, "0.3333333333333333"},
        {0.1 + 0.2, "0.30000000000000004"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {0.00001, "1e-5"},
        {-0.00001, "-1e-5"},
        {1e16, "10000000000000000.0"},
        {1e16 / 3, "3333333333333333.5"},
        {9999999999999998.0, "9999999999999998.0"},
        {99999999999999999.0, "1e+17"},
        {1e17, "1e+17"},
        {1.5e17, "1.5e+17"},
        {123456789012345678.0, "1.2345678901234568e+17"},
        {1e22, "1e+22"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {5e-324, "5e-324"},
        {std::ldexp(1.0, -1074) * 3, "1.5e-323"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {1.0, "1.0"},
        {-2.5, "-2.5"},
        {0.001, "0.001"},
        {123.456, "123.456"},
        {1234567890123456.7, "1234567890123456.8"},
        {std::ldexp(1.0, 241), "3.533694129556769e+72"},
        {INF, "Inf"},
        {-INF, "-Inf"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {NAN_NEGATIF, "-NaN"},
        {std::bit_cast<double>(std::uint64_t{0x7FF0'0000'0000'007B}), "NaN"},
        {std::bit_cast<double>(std::uint64_t{0xFFF8'0000'0000'007B}), "-NaN"},
    };
    // The NaN rows with other payload bits still print as NaN or -NaN: only the sign shows.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.attendu);
        EXPECT_EQ(texte_nombre(Nombre(c.valeur)), c.attendu);
    }
}

TEST(TexteNombre, Entiers) {
    // Integers print with no ".0" and no digit limit, including values past 64 bits and a
    // 4002-digit negative.
    EXPECT_EQ(texte_nombre(Nombre::entier(12)), "12");
    EXPECT_EQ(texte_nombre(Nombre::entier(-7)), "-7");
    EXPECT_EQ(texte_nombre(Nombre::entier(0)), "0");
    EXPECT_EQ(texte_nombre(*Nombre::entier("18446744073709551616")), "18446744073709551616");
    const std::string long_ = "-9" + std::string(4000, '8') + "7";
    EXPECT_EQ(texte_nombre(*Nombre::entier(long_)), long_);
    mpz_class z;
    mpz_ui_pow_ui(z.get_mpz_t(), 10, 30);
    EXPECT_EQ(texte_nombre(Nombre::entier(z.get_mpz_t())), "1" + std::string(30, '0'));
}

TEST(Nombre, EntierDepuisTexte) {
    // "-0" reads as the integer 0; the loop shows that integer texts allow no plus sign, spaces,
    // underscores, point or prefix, unlike lire_nombre.
    EXPECT_EQ(Nombre::entier("-0")->valeur_entiere(), 0);
    EXPECT_EQ(Nombre::entier("123")->valeur_entiere(), 123);
    for (const char* t : {"", "-", "+1", " 1", "1 2", "1_0", "1.0", "0x1", "--1"}) {
        SCOPED_TRACE(t);
        EXPECT_FALSE(Nombre::entier(t).has_value());
    }
}

// texte_nombre gives back what lire_nombre reads, sign of zero and NaN included.
TEST(TexteNombre, RelitCeQuilEcrit) {
    // Each value must survive printing and reading bit for bit; 1e-320 is subnormal and -0.0 has
    // only its sign to keep.
    for (double x : {0.0, -0.0, INF, -INF, 1e-320, -1e300, 0.1, 12.0}) {
        const auto relu = lire_nombre(texte_nombre(Nombre(x)));
        ASSERT_TRUE(relu);
        EXPECT_EQ(bits_de(*relu), bits_de(x));
    }
    // A NaN is checked by its sign bit alone; negating NAN_NEGATIF gives a positive NaN that must
    // read back positive.
    EXPECT_TRUE(std::signbit(*lire_nombre(texte_nombre(Nombre(NAN_NEGATIF)))));
    EXPECT_FALSE(std::signbit(*lire_nombre(texte_nombre(Nombre(-NAN_NEGATIF)))));
}

struct Arrondi {
    double valeur;
    int decimales;
    std::string attendu;  // texte_nombre of the result
};

TEST(Arrondir, Doubles) {
    // Zero results keep their sign, as -0.00004 giving -0.0 shows; a negative count of decimals
    // acts as 0, so 3.7 at -3 gives 4.0; 5e-324 survives down to 324 decimals but falls to 0.0 at
    // 323, since it is below half of 10^-323.
    const std::vector<Arrondi> cas = {
        {2.675, 2, "2.67"},          // stored slightly below
        {1.00005, 4, "1.0001"},      // stored slightly above
        {0.125, 2, "0.12"},          // true ties, to even
        {0.375, 2, "0.38"},
        {0.03125, 4, "0.0312"},
        {-0.00004, 4, "-0.0"},
        {-0.004, 2, "-0.0"},
        {0.99995, 4, "1.0"},
        {9.99995, 4, "10.0"},
        {1.0 / 3, 4, "0.3333"},
        {22.0 / 7, 4, "3.1429"},
        {0.09999999999999995, 4, "0.1"},
        {5.551115123125783e-17, 4, "0.0"},
        {-5.551115123125783e-17, 4, "-0.0"},
        {0.5, 0, "0.0"},
        {1.5, 0, "2.0"},
        {2.5, 0, "2.0"},
        {-2.5, 0, "-2.0"},
        {-0.5, 0, "-0.0"},
        {3.7, -3, "4.0"},
        {5e-324, 1074, "5e-324"},
        {5e-324, 1073, "5e-324"},
        {5e-324, 324, "5e-324"},
        {5e-324, 323, "0.0"},
        {-5e-324, 323, "-0.0"},
        {5e-324, 100000, "5e-324"},
        {0.1, 400, "0.1"},
        {4503599627370495.5, 0, "4503599627370496.0"},
        {4503599627370496.0, 0, "4503599627370496.0"},
        {1e300, 4, "1e+300"},
        {-0.0, 2, "-0.0"},
        {INF, 4, "Inf"},
        {-INF, 4, "-Inf"},
        {NAN_NEGATIF, 4, "-NaN"},
        {std::numeric_limits<double>::quiet_NaN(), 4, "NaN"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::to_string(c.valeur) + " @" + std::to_string(c.decimales));
        const Nombre r = arrondir(Nombre(c.valeur), c.decimales);
        // A double stays a double after rounding, even when integral, which is why results print
        // as "2.0" or "-0.0".
        ASSERT_FALSE(r.est_entier());
        EXPECT_EQ(texte_nombre(r), c.attendu);
    }
}

TEST(Arrondir, EntiersInchanges) {
    const std::string chiffres = "-" + std::string(400, '7');
    // Integers pass through rounding untouched at any length, and so does an integer result from
    // evaluer.
    const Nombre r = arrondir(*Nombre::entier(chiffres), 4);
    ASSERT_TRUE(r.est_entier());
    EXPECT_EQ(texte_nombre(r), chiffres);
    EXPECT_EQ(texte_nombre(arrondir(*evaluer("7+5"), 2)), "12");
}

TEST(Arrondir, CommePrintfExact) {
    std::mt19937_64 alea(42);
    // 2000 bytes hold the longest %f text drawn: up to 309 integer digits plus a sign, a point and
    // 24 decimals.
    std::vector<char> tampon(2000);
    for (int i = 0; i < 200000; ++i) {
        double x;
        do {
            // Mostly moderate magnitudes, where rounding matters.
            std::uint64_t b = alea();
            // Three draws in four keep the sign and significand but replace the exponent field
            // with one from a narrow band, so most values have magnitudes where up to 24 decimals
            // change the result.
            if (i % 4 != 0) b = (b & 0x800F'FFFF'FFFF'FFFF) | ((0x3C0 + alea() % 0x90) << 52);
            x = std::bit_cast<double>(b);
        } while (!std::isfinite(x));
        const int d = static_cast<int>(alea() % 25);
        std::snprintf(tampon.data(), tampon.size(), "%.*f", d, x);
        // printf rounds the exact binary value, and strtod brings its text back to the nearest
        // double, which arrondir must match bit for bit.
        const double attendu = std::strtod(tampon.data(), nullptr);
        SCOPED_TRACE(std::string(tampon.data()) + " from " + std::to_string(x));
        const Nombre r = arrondir(Nombre(x), d);
        // ASSERT stops at the first mismatch, so one bad rounding does not flood the log across
        // 200000 draws.
        ASSERT_EQ(bits_de(r.valeur_double()), bits_de(attendu));
    }
}

}  // namespace
}  // namespace calc
