// texte_nombre against Tcl's own text for the same double, over random bit
// patterns of every class. Tcl 8.6.13 strays from the shortest-digits rule
// on some exact powers of two; for those the rule itself is checked.
#include "calc/nombre.hpp"
#include "outils.hpp"
#include "tk/objet.hpp"
#include "tk/session.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace calc {
namespace {

using essai::bits_de;

class TexteCommeTcl : public testing::Test {
protected:
    // Tcl's subsystems are set up once, as the program does at start.
    static void SetUpTestSuite() { tk::initialiser(nullptr); }

    // Tcl's string form of a double object.
    static std::string texte_tcl(double x) { return tk::Objet::reel(x).utf8(); }
};

bool puissance_de_deux(double x) {
    const std::uint64_t b = bits_de(x) & 0x7FFF'FFFF'FFFF'FFFF;
    const std::uint64_t mantisse = b & 0x000F'FFFF'FFFF'FFFF;
    return b != 0 && (b >> 52) != 0x7FF &&
           ((b >> 52) != 0 ? mantisse == 0 : (mantisse & (mantisse - 1)) == 0);
}

// Significant digits in a text from texte_nombre ("1.25e+17" has 3).
int chiffres_significatifs(const std::string& t) {
    std::string m = t.substr(0, t.find('e'));
    std::string chiffres;
    for (char c : m)
        if (c >= '0' && c <= '9') chiffres += c;
    chiffres.erase(0, chiffres.find_first_not_of('0'));
    if (t.find('e') == std::string::npos) {
        // Fixed form: trailing zeros after the point are padding ("12.0").
        while (chiffres.size() > 1 && chiffres.back() == '0') chiffres.pop_back();
    }
    return static_cast<int>(chiffres.size());
}

// The text reads back exactly, and no decimal of one digit less does: the
// candidates nearest x with n-1 digits are printf's rounding and its two
// neighbours in the last digit.
void verifier_regle(double x, const std::string& t) {
    SCOPED_TRACE(t);
    ASSERT_EQ(bits_de(std::strtod(t.c_str(), nullptr)), bits_de(x));
    const int n = chiffres_significatifs(t);
    if (n <= 1) return;
    char tampon[64];
    std::snprintf(tampon, sizeof tampon, "%.*e", n - 2, std::fabs(x));
    const std::string s(tampon);
    const auto e = s.find('e');
    const long long mantisse = std::stoll(s.substr(0, 1) + (n > 2 ? s.substr(2, e - 2) : ""));
    for (long long delta : {-1, 0, 1}) {
        const std::string candidat = std::to_string(mantisse + delta) + "e" +
                                     std::to_string(std::stoi(s.substr(e + 1)) - (n - 2));
        EXPECT_NE(std::fabs(std::strtod(candidat.c_str(), nullptr)), std::fabs(x)) << candidat;
    }
}

TEST_F(TexteCommeTcl, MotifsAleatoires) {
    std::mt19937_64 alea(1234);
    long compares = 0, regles = 0, nans = 0;
    for (long i = 0; i < 1'200'000; ++i) {
        std::uint64_t b = alea();
        switch (i % 16) {
        case 0: b &= 0x800F'FFFF'FFFF'FFFF; break;             // subnormal or zero
        case 1: b |= 0x7FF0'0000'0000'0000; break;             // NaN (or infinity)
        case 2: b = (b & 0x8000'0000'0000'0000) | 0x7FF0'0000'0000'0000; break;  // ±inf
        case 3: b &= 0xFFF0'0000'0000'0000; break;             // powers of two, zeros
        case 4: b = (b & 0x800F'FFFF'FFFF'FFFF) | ((0x3F0 + b % 0x50) << 52); break;  // fixed-form range
        default: break;
        }
        const double x = std::bit_cast<double>(b);
        const std::string notre = texte_nombre(Nombre(x));
        if (std::isnan(x)) {
            ++nans;
            const std::string tcl = texte_tcl(x);
            ASSERT_EQ(tcl.rfind(std::signbit(x) ? "-NaN" : "NaN", 0), 0u) << tcl;
            ASSERT_EQ(notre, std::signbit(x) ? "-NaN" : "NaN");
        } else if (puissance_de_deux(x)) {
            ++regles;
            verifier_regle(x, notre);
        } else {
            ++compares;
            ASSERT_EQ(notre, texte_tcl(x)) << "bits " << std::hex << b;
        }
    }
    EXPECT_GE(compares, 1'000'000);
    EXPECT_GT(regles, 10'000);
    EXPECT_GT(nans, 50'000);
}

// Every power of two, the ones where Tcl 8.6.13 strays included.
TEST_F(TexteCommeTcl, PuissancesDeDeux) {
    for (int e = -1074; e <= 1023; ++e) verifier_regle(std::ldexp(1.0, e), texte_nombre(Nombre(std::ldexp(1.0, e))));
    EXPECT_EQ(texte_nombre(Nombre(std::ldexp(1.0, 241))), "3.533694129556769e+72");
}

}  // namespace
}  // namespace calc
