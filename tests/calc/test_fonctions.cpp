// The function keys' arithmetic and the die's draw, away from any widget.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "calc/fonctions.hpp"
#include "calc/nombre.hpp"
#include "outils.hpp"

namespace {

using calc::Fonction;
using calc::Sortie;
using calc::Unite;
using calc::essai::bits_de;

// Gives the key's label for test traces only. The final "?" is reached only by a value outside the
// six enumerators.
const char* nom(Fonction f) {
    switch (f) {
        case Fonction::carre: return "x²";
        case Fonction::racine: return "√";
        case Fonction::ln: return "Ln";
        case Fonction::log10: return "log";
        case Fonction::sinus: return "Sin";
        case Fonction::cosinus: return "Cos";
    }
    return "?";
}

// The six keys named in nom(), for tests that loop over every key.
constexpr std::array<Fonction, 6> TOUTES{Fonction::carre, Fonction::racine, Fonction::ln,
                                         Fonction::log10, Fonction::sinus,  Fonction::cosinus};

// son is the expected son_erreur flag. It defaults to false, so ordinary cases can leave it out.
struct Cas {
    const char* texte;
    Fonction f;
    Unite unite;
    const char* attendu;
    bool son = false;
};

// Runs appliquer_fonction() on each case and checks both the displayed text and the error-sound
// flag. The trace shows the input, the key label and "(degrés)" when the unit is degrees.
void verifier(const std::vector<Cas>& cas) {
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string("«") + c.texte + "» " + nom(c.f) + (c.unite == Unite::degres ? " (degrés)" : ""));
        Sortie s = calc::appliquer_fonction(c.f, c.texte, c.unite);
        EXPECT_EQ(s.texte, c.attendu);
        EXPECT_EQ(s.son_erreur, c.son);
    }
}

// Cases for keys that take no angle still pass DEG; SeulsSinusEtCosinusLisentLUnite checks that
// the unit makes no difference for them.
constexpr Unite DEG = Unite::degres;
constexpr Unite RAD = Unite::radians;

// The data show the square displayed to two decimals (3.1416² = 9.86965… gives "9.87", 0.07² gives
// "0.0") and the other keys to four (ln 10 = 2.302585… gives "2.3026"). Trailing zeros are trimmed
// down to one, and large results use exponent form, as in "1e+308".
TEST(Fonctions, ValeursOrdinaires) {
    verifier({
        {"3.1416", Fonction::carre, DEG, "9.87"},
        {"9.87", Fonction::racine, DEG, "3.1417"},
        {"2", Fonction::racine, DEG, "1.4142"},
        {"10", Fonction::ln, DEG, "2.3026"},
        {"2", Fonction::log10, DEG, "0.301"},
        {"1", Fonction::ln, DEG, "0.0"},
        {"0.001", Fonction::log10, DEG, "-3.0"},
        // The square is 1.3224999999999998: rounding takes its exact value.
        {"1.15", Fonction::carre, DEG, "1.32"},
        {"0.07", Fonction::carre, DEG, "0.0"},
        {"-3", Fonction::carre, DEG, "9.0"},
        {" 12 ", Fonction::carre, DEG, "144.0"},
        {"1e154", Fonction::carre, DEG, "1e+308"},
        {"1e-200", Fonction::carre, DEG, "0.0"},
        {"1e30", Fonction::racine, DEG, "1000000000000000.0"},
        {"1e-300", Fonction::log10, DEG, "-300.0"},
        {"1e-300", Fonction::ln, DEG, "-690.7755"},
        {"5e-324", Fonction::ln, DEG, "-744.4401"},
        {"1.7976931348623157e308", Fonction::log10, DEG, "308.2547"},
    });
}

// For each input, only Sin and Cos must change between degrees and radians; every other key must
// give the same text in both units.
TEST(Fonctions, SeulsSinusEtCosinusLisentLUnite) {
    for (Fonction f : TOUTES) {
        const bool angle = f == Fonction::sinus || f == Fonction::cosinus;
        for (const char* x : {"2", "0.5", "100"}) {
            SCOPED_TRACE(std::string(nom(f)) + " " + x);
            const std::string deg = calc::appliquer_fonction(f, x, DEG).texte;
            const std::string rad = calc::appliquer_fonction(f, x, RAD).texte;
            if (angle)
                EXPECT_NE(deg, rad);
            else
                EXPECT_EQ(deg, rad);
        }
    }
}

// A result that rounds to zero keeps its sign. For example, 360° becomes 2π as a double, and its
// sine is about −2.4e-16, so the display shows "-0.0". The "90" in radians is 90 radians, whose
// sine is 0.893997… and shows as "0.894".
TEST(Fonctions, SinusEtCosinusSelonLUnite) {
    verifier({
        {"30", Fonction::sinus, DEG, "0.5"},
        {"90", Fonction::cosinus, DEG, "0.0"},
        {"180", Fonction::sinus, DEG, "0.0"},
        {"360", Fonction::sinus, DEG, "-0.0"},
        {"270", Fonction::cosinus, DEG, "-0.0"},
        {"180", Fonction::cosinus, DEG, "-1.0"},
        {"90", Fonction::sinus, DEG, "1.0"},
        {"-90", Fonction::sinus, DEG, "-1.0"},
        {"1", Fonction::sinus, RAD, "0.8415"},
        {"3.1416", Fonction::sinus, RAD, "-0.0"},
        {"3.1416", Fonction::cosinus, RAD, "-1.0"},
        {"90", Fonction::sinus, RAD, "0.894"},
        {"0", Fonction::cosinus, RAD, "1.0"},
    });
}

TEST(Fonctions, DegresParUneSeuleMultiplication) {
    // The factor is the double nearest π/180, computed once, so a degree angle needs a single
    // multiplication and rounding before the sine.
    EXPECT_EQ(calc::DEGRES_EN_RADIANS, std::numbers::pi / 180);
    // For huge angles the order of the operations shows: x * (pi/180) gives
    // these sines, while x * pi / 180 and x / 180 * pi give 0.5252, 0.8273,
    // 1.0 and 0.9982.
    verifier({
        {"7e16", Fonction::sinus, DEG, "0.2983"},
        {"7e18", Fonction::sinus, DEG, "-0.954"},
        {"3e19", Fonction::sinus, DEG, "0.3963"},
        {"1e300", Fonction::sinus, DEG, "-0.7464"},
        {"1e300", Fonction::cosinus, DEG, "-0.6655"},
    });
}

// Negative zero keeps its sign through √ and Sin, squares to +0 and has a cosine of 1. Either
// infinity squares to Inf. The inputs show that "inf" and "Infinity" are both read as infinity.
TEST(Fonctions, ValeursSpeciales) {
    verifier({
        {"-0", Fonction::carre, DEG, "0.0"},
        {"-0", Fonction::racine, DEG, "-0.0"},
        {"-0", Fonction::sinus, DEG, "-0.0"},
        {"-0", Fonction::sinus, RAD, "-0.0"},
        {"-0", Fonction::cosinus, DEG, "1.0"},
        {"inf", Fonction::carre, DEG, "Inf"},
        {"-inf", Fonction::carre, DEG, "Inf"},
        {"inf", Fonction::racine, DEG, "Inf"},
        {"inf", Fonction::ln, DEG, "Inf"},
        {"Infinity", Fonction::log10, DEG, "Inf"},
    });
    // A NaN comes back unchanged from every key, in either unit, sign bit included.
    for (Fonction f : TOUTES) {
        // The text path is checked with "nan" and "-NaN". valeur_fonction() is then given a NaN
        // with its sign bit set and must return identical bits; comparing bits is needed because
        // NaN never compares equal to itself.
        for (Unite u : {DEG, RAD}) {
            SCOPED_TRACE(nom(f));
            EXPECT_EQ(calc::appliquer_fonction(f, "nan", u).texte, "NaN");
            EXPECT_EQ(calc::appliquer_fonction(f, "-NaN", u).texte, "-NaN");
            const double nan_negatif = -std::numeric_limits<double>::quiet_NaN();
            auto v = calc::valeur_fonction(f, nan_negatif);
            ASSERT_TRUE(v);
            EXPECT_EQ(bits_de(*v), bits_de(nan_negatif));
        }
    }
}

// 1.3407807929942596e154 is the largest double whose square is finite, and the next double
// overflows. valeur_fonction() then returns nothing, and the display shows "Erreur" without the
// error sound.
TEST(Fonctions, CarreDebordeAuDelaDeLaRacineDuPlusGrandDouble) {
    // The last finite square and the first that overflows.
    auto dernier = calc::valeur_fonction(Fonction::carre, 1.3407807929942596e154);
    ASSERT_TRUE(dernier);
    EXPECT_TRUE(std::isfinite(*dernier));
    EXPECT_FALSE(calc::valeur_fonction(Fonction::carre, 1.3407807929942597e154));
    EXPECT_FALSE(calc::valeur_fonction(Fonction::carre, -1.3407807929942597e154));
    verifier({
        {"1e155", Fonction::carre, DEG, "Erreur", false},
        {"-1e155", Fonction::carre, DEG, "Erreur", false},
        {"1.7976931348623157e308", Fonction::carre, DEG, "Erreur", false},
    });
}

// Domain errors have their own texts and sound. −5e-324 is still below zero for √, while −0 is
// refused by Ln and log although √ accepts it (see ValeursSpeciales). Sin and Cos of an infinity
// give a silent "Erreur".
TEST(Fonctions, HorsDuDomaine) {
    verifier({
        {"-1", Fonction::racine, DEG, "E: <0", true},
        {"-5e-324", Fonction::racine, DEG, "E: <0", true},
        {"-inf", Fonction::racine, DEG, "E: <0", true},
        {"0", Fonction::ln, DEG, "E: ≤ 0", true},
        {"-0", Fonction::ln, DEG, "E: ≤ 0", true},
        {"-1", Fonction::ln, DEG, "E: ≤ 0", true},
        {"-inf", Fonction::ln, DEG, "E: ≤ 0", true},
        {"0", Fonction::log10, DEG, "E: ≤ 0", true},
        {"-0", Fonction::log10, DEG, "E: ≤ 0", true},
        {"-inf", Fonction::log10, DEG, "E: ≤ 0", true},
        {"inf", Fonction::sinus, DEG, "Erreur", false},
        {"-inf", Fonction::sinus, RAD, "Erreur", false},
        {"inf", Fonction::cosinus, RAD, "Erreur", false},
        {"-Infinity", Fonction::cosinus, DEG, "Erreur", false},
    });
}

TEST(Fonctions, TexteQuiNEstPasUnNombre) {
    // Error texts, timing readings, expressions and an empty field all take
    // the key's failure path, with its own text and sound.
    const char* textes[] = {"",          "   ",         "Erreur",   "E: <0",      "E: ≤ 0",
                            "Erreur < 1", "E : Division par 0", "⏱ 00:05.3", "⏳ 03.14", "⏰ 07:30",
                            "7+5",       "2*3.1416",    "1,5",      "Inf3.1416"};
    // Text that is not a number gets the same output as the key's domain error: √ gives "E: <0"
    // with sound, Ln and log give "E: ≤ 0" with sound, and the rest give a silent "Erreur".
    for (Fonction f : TOUTES) {
        const Sortie attendu = f == Fonction::racine ? Sortie{"E: <0", true}
                               : (f == Fonction::ln || f == Fonction::log10) ? Sortie{"E: ≤ 0", true}
                                                                              : Sortie{"Erreur", false};
        for (const char* t : textes) {
            SCOPED_TRACE(std::string(nom(f)) + " «" + t + "»");
            Sortie s = calc::appliquer_fonction(f, t, DEG);
            EXPECT_EQ(s.texte, attendu.texte);
            EXPECT_EQ(s.son_erreur, attendu.son_erreur);
        }
        // A number succeeds, as a control.
        EXPECT_NE(calc::appliquer_fonction(f, "3.15", DEG).texte, attendu.texte);
    }
}

// π is displayed at the keys' four decimals.
TEST(Fonctions, Pi) { EXPECT_EQ(calc::texte_pi(), "3.1416"); }

// Records the bound it is asked for and answers with a chosen offset.
class SourceFixe final : public calc::SourceHasard {
public:
    // Records each bound n and returns either 0 or n−1, the two ends of the offsets 0..n−1. Since
    // the test then expects "1" or the bound itself, tirer_hasard() displays the offset plus one.
    mpz_class tirer(const mpz_class& n) override {
        demandes.push_back(n);
        return haut ? n - 1 : mpz_class(0);
    }
    std::vector<mpz_class> demandes;
    bool haut = false;
};

// The data show the bound as the whole part of the number read, truncated ("6.9" gives 6). A zero,
// with or without sign or blanks, means a six-sided die. Full-width digits are read too.
// 9007199254740993 becomes the double 9007199254740992 before it is used as a bound.
TEST(Hasard, BorneEtExtremitesDuTirage) {
    struct CasDe {
        const char* texte;
        const char* borne;
    };
    const CasDe cas[] = {
        {"0", "6"},   {"-0", "6"},  {" 0 ", "6"},  {"6", "6"},     {"6.9", "6"}, {"1.5", "1"},
        {"1", "1"},   {"２０", "20"}, {"1e3", "1000"}, {"9007199254740993", "9007199254740992"},
        // 10^300 is not a double: the bound is the exact value of the one read.
        {"1e300",
         "10000000000000000525047602552044202487044685811081591549158541155118024579889081957863713750804478640437044438"
         "32883878176942523235360430575644792184786706982848387200926575803737830233794788090059368953234970799945081119"
         "038967640880074652742780142494579258788820056842838115669472196386865459400540160"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        // Each case runs at both ends of the range, and each run must ask the source for exactly
        // one draw.
        for (bool haut : {false, true}) {
            SourceFixe source;
            source.haut = haut;
            Sortie s = calc::tirer_hasard(c.texte, source);
            ASSERT_EQ(source.demandes.size(), 1u);
            EXPECT_EQ(source.demandes[0].get_str(), c.borne);
            EXPECT_EQ(s.texte, haut ? c.borne : "1");
            EXPECT_FALSE(s.son_erreur);
        }
    }
    // The largest double: a 309-digit bound, drawn exactly.
    SourceFixe source;
    // A double that large is an integer, so mpz_set_d() gives its exact 309-digit value, which is
    // the expected top draw.
    source.haut = true;
    Sortie s = calc::tirer_hasard("1.7976931348623157e308", source);
    EXPECT_EQ(s.texte.size(), 309u);
    EXPECT_EQ(s.texte.substr(0, 17), "17976931348623157");
    mpz_class attendu;
    mpz_set_d(attendu.get_mpz_t(), std::numeric_limits<double>::max());
    EXPECT_EQ(s.texte, attendu.get_str());
}

// Unreadable text, NaN and +Inf give "Erreur". A value whose whole part is below 1, including −Inf
// and 5e-324, gives "Erreur < 1". Both play the error sound and never reach the source.
TEST(Hasard, Echecs) {
    struct CasEchec {
        const char* texte;
        const char* attendu;
    };
    const CasEchec cas[] = {
        {"", "Erreur"},           {"  ", "Erreur"},          {"nan", "Erreur"},       {"-nan", "Erreur"},
        // An infinity has no whole part to draw from.
        {"inf", "Erreur"},        {"Infinity", "Erreur"},    {"Inf", "Erreur"},
        {"7+5", "Erreur"},        {"Erreur", "Erreur"},      {"⏱ 00:05.3", "Erreur"}, {"⏳ 03.14", "Erreur"},
        {"0.5", "Erreur < 1"},    {"-3", "Erreur < 1"},      {"0.999", "Erreur < 1"}, {"-inf", "Erreur < 1"},
        {"5e-324", "Erreur < 1"}, {"-1e300", "Erreur < 1"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        SourceFixe source;
        Sortie s = calc::tirer_hasard(c.texte, source);
        EXPECT_EQ(s.texte, c.attendu);
        EXPECT_TRUE(s.son_erreur);
        EXPECT_TRUE(source.demandes.empty());  // nothing drawn
    }
}

TEST(Hasard, DistributionUniformeSurUnASix) {
    // A fixed seed keeps the check reproducible; the threshold is the
    // chi-square quantile for 5 degrees of freedom at p = 0.001.
    calc::HasardGmp source(20260217);
    // With 60,000 draws, each face expects 10,000. compte has seven slots so faces index it
    // directly, and slot 0 stays unused.
    constexpr int TIRAGES = 60000;
    std::array<int, 7> compte{};
    for (int i = 0; i < TIRAGES; ++i) {
        Sortie s = calc::tirer_hasard("0", source);
        ASSERT_EQ(s.texte.size(), 1u) << s.texte;
        int v = s.texte[0] - '0';
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        ++compte[static_cast<size_t>(v)];
    }
    const double attendu = TIRAGES / 6.0;
    double khi2 = 0;
    for (int v = 1; v <= 6; ++v) khi2 += std::pow(compte[static_cast<size_t>(v)] - attendu, 2) / attendu;
    EXPECT_LT(khi2, 20.52) << compte[1] << " " << compte[2] << " " << compte[3] << " " << compte[4] << " "
                           << compte[5] << " " << compte[6];
}

TEST(Hasard, GrandeBorneCouverteEntierement) {
    // Over 1..10^300 the draws spread across the whole range: the leading
    // digit and the last digit both take all their values.
    calc::HasardGmp source(7);
    std::set<char> premiers, derniers;
    mpz_class borne;
    mpz_set_d(borne.get_mpz_t(), 1e300);
    for (int i = 0; i < 2000; ++i) {
        Sortie s = calc::tirer_hasard("1e300", source);
        mpz_class r(s.texte);
        ASSERT_GE(r, 1);
        ASSERT_LE(r, borne);
        // The bound 1e300 as a double has 301 digits. Only draws below 10^300 have exactly 300
        // digits, so their leading digit can be any of 1 to 9, which is why the test expects nine
        // values.
        if (s.texte.size() == 300) premiers.insert(s.texte.front());
        derniers.insert(s.texte.back());
    }
    EXPECT_EQ(premiers.size(), 9u);
    EXPECT_EQ(derniers.size(), 10u);
}

TEST(Hasard, GraineImprevisibleAChaqueDemarrage) {
    // Two generators seeded from the system differ; two with the same
    // fixed seed agree.
    const mpz_class n("1000000000000000000000000000000");
    // a and b are default-constructed, which the test's own comment calls seeded from the system.
    // All eight draws from 10^30 matching by chance is negligible, while the two generators seeded
    // with 42 must agree on every draw.
    calc::HasardGmp a, b;
    calc::HasardGmp c(42), d(42);
    bool differents = false;
    for (int i = 0; i < 8; ++i) {
        differents = differents || a.tirer(n) != b.tirer(n);
        EXPECT_EQ(c.tirer(n), d.tirer(n));
    }
    EXPECT_TRUE(differents);
}

}  // namespace
