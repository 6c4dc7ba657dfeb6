// lire_nombre: accepted forms, refused texts, and correct rounding checked
// against exact halfway points between doubles.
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

// One accepted text and the double it must read as, compared bit for bit so that the sign of a
// zero counts.
struct Lu {
    std::string texte;
    double attendu;
};

TEST(LireNombre, FormesAcceptees) {
    const std::vector<Lu> cas = {
        {"1", 1.0}, {"+1", 1.0}, {"1.", 1.0}, {"1.0", 1.0}, {"007", 7.0},
        {"-.5", -0.5}, {"  2.5  ", 2.5}, {"\t2.5\t", 2.5}, {"\n\r\v\f2.5 ", 2.5},
        {"1e5", 1e5}, {"1E5", 1e5}, {"1.e5", 1e5}, {"+.1e6", 1e5}, {"1e+5", 1e5}, {"1e-5", 1e-5},
        {"1_000", 1000.0}, {"1_0.5_0", 10.5}, {"1e1_0", 1e10},
        {"1e400", INF}, {"-1e400", -INF}, {"1e-400", 0.0}, {"-1e-400", -0.0}, {"-0", -0.0},
        {" -0 ", -0.0}, {"Infinity", INF}, {"INF", INF}, {"-inf", -INF}, {"InFiNiTy", INF},
        {"Inf", INF}, {"-Inf", -INF}, {"+inf", INF},
        {"\xD9\xA1\xD9\xA2", 12.0},                  // Arabic-Indic digits
        {"\xEF\xBC\x91\xEF\xBC\x92", 12.0},          // fullwidth digits
        {"\xEF\xBC\x91_\xEF\xBC\x92.\xE0\xA5\xAB", 12.5},  // with a Devanagari 5
        {"\xF0\x9D\x9F\x8F", 1.0},                    // MATHEMATICAL BOLD DIGIT ONE (U+1D7CF)
        {"\xC2\xA0" "3\xE3\x80\x80", 3.0},            // U+00A0 and U+3000 around
        {"\xE2\x80\xA8" "3\xE2\x80\xA9\xC2\x85\xE1\x9A\x80\xE2\x80\x8A\xE2\x80\xAF\xE2\x81\x9F", 3.0},
        // Classic hard cases of decimal reading.
        {"9007199254740993", 9007199254740992.0},
        {"9007199254740995", 9007199254740996.0},
        {"2.2250738585072011e-308", std::bit_cast<double>(std::uint64_t{0x000F'FFFF'FFFF'FFFF})},
        {"2.2250738585072012e-308", std::bit_cast<double>(std::uint64_t{0x0010'0000'0000'0000})},
        {"2.4703282292062328e-324", 5e-324},
        {"2.4703282292062327e-324", 0.0},
        {"1.7976931348623159e308", INF},
        {"1.7976931348623158e308", 1.7976931348623157e308},
        {"1e-320", std::bit_cast<double>(std::uint64_t{0x7E8})},
        {"0.1", 0.1}, {"3.1416", 3.1416},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        const auto r = lire_nombre(c.texte);
        ASSERT_TRUE(r.has_value());
        // Comparing bits rather than with == keeps -0.0 from passing for 0.0, which the "-1e-400"
        // and "-0" rows depend on.
        EXPECT_EQ(bits_de(*r), bits_de(c.attendu));
    }
}

TEST(LireNombre, NanGardeSonSigne) {
    for (const char* t : {"NaN", "nan", " NAN ", "+nan", "-nan", "-NaN"}) {
        SCOPED_TRACE(t);
        const auto r = lire_nombre(t);
        ASSERT_TRUE(r && std::isnan(*r));
        // A NaN keeps the sign written before it; " NAN " starts with a space, so t[0] is not '-'
        // and that NaN must come out positive.
        EXPECT_EQ(std::signbit(*r), t[0] == '-');
    }
}

TEST(LireNombre, TextesRefuses) {
    const std::vector<std::string> textes = {
        "", " ", "\t \n", "+", "-", ".", "1e", "1e+", "e5", ".e5", "+.e5", "-.",
        "1__000", "_1", "1_", "1_.5", "1._5", "1e_1", "1_e1", "1e1_", "1e+_1",
        "- 1", "+ 1", "1 000", "1,5", "1.5.5", "--1", "+-1", "1e5e", "1e5.",
        "0x10", "1f", "1j", "infinit", "infinityy", "nan(1)", "nana", "-nan(1)", "inf1", "1inf",
        "1+1", "1-1", "E : Division par 0", "Erreur", "00:01:02.3", "12:34",
        "\x1C" "1", "1\x1F", "\x1D" "1\x1E", "\xE2\x80\x8B" "1", "\xEF\xBB\xBF" "1",
        "\xE2\x88\x92" "1",                                          // U+2212 MINUS SIGN
        "1\xC2\xA0" "2", "\xEF\xBD\x89\xEF\xBD\x8E\xEF\xBD\x86",     // inner U+00A0, fullwidth "inf"
        "\xC2\xB2", "\xC2\xBD", "\xE2\x85\xA0",                      // superscript two, one half, Roman one
        // Invalid UTF-8: stray byte, truncated sequence, overlong form, surrogate.
        "\xFF" "1", "1\xC3", "\xC0\xB1", "\xED\xA0\x80" "1", "\xF4\x90\x80\x80",
    };
    for (const auto& t : textes) {
        SCOPED_TRACE(testing::PrintToString(t));
        EXPECT_FALSE(lire_nombre(t).has_value());
    }
    // The string_view holds the digit and a NUL byte; the text is refused, so the length and not a
    // terminator bounds what is read.
    EXPECT_FALSE(lire_nombre(std::string_view("1\0", 2)).has_value());
}

TEST(LireNombre, PasDeLimiteDeChiffres) {
    // 5000 nines are far beyond the largest double, so the reading overflows to infinity instead
    // of failing.
    EXPECT_EQ(lire_nombre(std::string(5000, '9')), INF);
    // One digit 5001 places after the point underflows, and the minus sign survives on the
    // resulting zero.
    EXPECT_EQ(bits_de(*lire_nombre("-0." + std::string(5000, '0') + "1")), bits_de(-0.0));
    // The digits give 10^-5001 and the exponent 10^5001, so the product is exactly 1.
    EXPECT_EQ(*lire_nombre("0." + std::string(5000, '0') + "1e5001"), 1.0);
    // 400 leading zeros, then a 1 followed by 400 zeros, is 10^400, and e-400 brings it back to 1.
    EXPECT_EQ(*lire_nombre(std::string(400, '0') + "1" + std::string(400, '0') + "e-400"), 1.0);
    // An exponent far beyond any 64-bit integer still reads: a huge negative one gives zero, and a
    // zero mantissa stays zero however large the exponent.
    EXPECT_EQ(*lire_nombre("1e-999999999999999999999"), 0.0);
    EXPECT_EQ(*lire_nombre("0e999999999999999999999"), 0.0);
}

// Exact decimal text of the point halfway between x and the next double up,
// as "digits" and exponent such that it equals 0.digits * 10^exposant.
// x87 long doubles hold every such midpoint exactly, and glibc prints exact
// decimal expansions.
struct Decimal {
    std::string chiffres;
    long exposant;
    std::string texte() const { return "0." + chiffres + "e" + std::to_string(exposant); }
};

Decimal milieu(double x) {
    // The sum and halving happen in long double so the midpoint is exact, then 900 digits after
    // the point hold its whole expansion.
    const long double m = (static_cast<long double>(x) + std::nextafter(x, INF)) / 2;
    std::vector<char> tampon(1200);
    std::snprintf(tampon.data(), tampon.size(), "%.900Le", m);
    std::string t(tampon.data());
    const auto e = t.find('e');
    // The first digit and the digits after the point are joined and the exponent is raised by one:
    // 2.5 prints as 2.500...e+00 and becomes chiffres "25", exposant 1, text "0.25e1".
    Decimal d{t.substr(0, 1) + t.substr(2, e - 2), std::stol(t.substr(e + 1)) + 1};
    while (d.chiffres.back() == '0') d.chiffres.pop_back();
    // Trailing zeros are trimmed, so the last digit is never '0', which the decrement in the below
    // case relies on.
    return d;
}

// Halfway texts go to the even neighbour; a trace above or below decides.
TEST(LireNombre, ArrondiCorrectAuxMilieux) {
    std::mt19937_64 alea(20240607);
    for (int i = 0; i < 20000; ++i) {
        double x;
        do {
            // Clearing the sign bit keeps x non-negative, and every fourth draw also clears the
            // exponent field, giving a subnormal or zero; the loop rejects non-finite x and the
            // largest finite double, whose next value up is infinity.
            std::uint64_t b = alea() & 0x7FFF'FFFF'FFFF'FFFF;
            if (i % 4 == 0) b &= 0x000F'FFFF'FFFF'FFFF;  // subnormals
            x = std::bit_cast<double>(b);
        } while (!std::isfinite(x) || !std::isfinite(std::nextafter(x, INF)));
        const double haut = std::nextafter(x, INF);
        // The even neighbour is the one whose lowest significand bit is 0, which is where an exact
        // halfway text must round.
        const double pair = (bits_de(x) & 1) == 0 ? x : haut;
        const Decimal m = milieu(x);
        SCOPED_TRACE(m.texte());

        EXPECT_EQ(bits_de(*lire_nombre(m.texte())), bits_de(pair));
        Decimal dessus = m;
        // Zeros then a 1 put the text just above the midpoint, so it must round up to haut; every
        // eighth case uses 5000 zeros to check that a far-off digit still counts.
        dessus.chiffres += std::string(i % 8 == 0 ? 5000 : 30, '0') + "1";
        EXPECT_EQ(bits_de(*lire_nombre(dessus.texte())), bits_de(haut));
        Decimal dessous = m;
        // Lowering the last digit and appending nines gives a text just below the midpoint, which
        // must round down to x.
        dessous.chiffres.back() = static_cast<char>(dessous.chiffres.back() - 1);
        dessous.chiffres += std::string(30, '9');
        EXPECT_EQ(bits_de(*lire_nombre(dessous.texte())), bits_de(x));
        EXPECT_EQ(bits_de(*lire_nombre("-" + dessous.texte())), bits_de(-x));
    }
}

}  // namespace
}  // namespace calc
