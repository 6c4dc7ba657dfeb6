// evaluer: values and kinds, failures, and the bounds of bornes.hpp.
#include "calc/bornes.hpp"
#include "calc/evaluer.hpp"
#include "outils.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace calc {
namespace {

using essai::decrire;

// One expression and the text decrire() must give for it. An empty attendu marks a case whose
// expected text is too long to write out, so the loop below computes it.
struct Cas {
    std::string texte;
    std::string attendu;  // as given by decrire()
};

// Concatenates n copies of motif. For example, repeter("1+", 3) is "1+1+1+", and n = 0 gives "".
// The reserve keeps the 100,000-copy calls used below from reallocating as they grow.
std::string repeter(std::string_view motif, std::size_t n) {
    std::string r;
    r.reserve(motif.size() * n);
    for (std::size_t i = 0; i < n; ++i) r += motif;
    return r;
}

// Each case is compared through decrire(), so both the kind and the exact text must match. The
// data show that "/" gives a double even when the quotient is exact ("6/3" gives double 2.0). "//"
// and "%" floor toward minus infinity, so -7//2 is -4, and the remainder takes the divisor's sign:
// -7%3 is 2 and 7%-3 is -2.
TEST(Evaluer, ValeursEtSortes) {
    const std::vector<Cas> cas = {
        {"7+5", "entier 12"},
        {" \t7 +\f 5\t ", "entier 12"},
        {"7/2", "double 3.5"},
        {"6/3", "double 2.0"},
        {"1/3", "double 0.3333333333333333"},
        {"22/7", "double 3.142857142857143"},
        {"7//2", "entier 3"},
        {"-7//2", "entier -4"},
        {"7%3", "entier 1"},
        {"-7%3", "entier 2"},
        {"7%-3", "entier -2"},
        {"-7%-3", "entier -1"},
        {"-0", "entier 0"},
        {"0**0", "entier 1"},
        {"0.0**0", "double 1.0"},
        {"3*(2+4)", "entier 18"},
        {"(((((((((((7)))))))))))", "entier 7"},
        {"1_000+1", "entier 1001"},
        {"00+1", "entier 1"},
        {"000", "entier 0"},
        {"0_0", "entier 0"},
        {"01.5*2", "double 3.0"},
        {"00e1", "double 0.0"},
        {"1.e5", "double 100000.0"},
        {".5+1.", "double 1.5"},
        {"1E2_0", "double 1e+20"},
        {"1e-320", "double 1e-320"},
        {"0.1+0.2", "double 0.30000000000000004"},
        {"2**10", "entier 1024"},
        {"2**0.5", "double 1.4142135623730951"},
        {"9007199254740993*1.0", "double 9007199254740992.0"},
        {"18446744073709551615+0.0", "double 1.8446744073709552e+19"},
        // Signs and power: the sign binds looser than "**" on its left.
        {"-2**2", "entier -4"},
        {"(-2)**2", "entier 4"},
        {"2**3**2", "entier 512"},
        {"2**-1", "double 0.5"},
        {"2**(-1)**2", "entier 2"},
        {"2**-2**2", "double 0.0625"},
        {"-2**-2", "double -0.25"},
        {"2--3", "entier 5"},
        {"2+++3", "entier 5"},
        {"2*-3", "entier -6"},
        {"---1", "entier -1"},
        {"-+-+1", "entier 1"},
        // Zeros keep their sign.
        {"-0.0", "double -0.0"},
        {"0/-5", "double -0.0"},
        {"0.0*-1", "double -0.0"},
        {"--0.0", "double 0.0"},
        {"-1/10**400", "double -0.0"},
        {"1/-(10**400)", "double -0.0"},
        // Integer quotients: exact operands, correctly rounded.
        {"10**400/10**399", "double 10.0"},
        {"2**1024/2", "double 8.98846567431158e+307"},
        {"(2**1024-2**971)/1", "double 1.7976931348623157e+308"},
        {"(2**1024-2**970-1)/1", "double 1.7976931348623157e+308"},
        {"1/2**1074", "double 5e-324"},
        {"1/2**1075", "double 0.0"},
        {"3/2**1076", "double 5e-324"},
        {"(2**53+1)/1", "double 9007199254740992.0"},
        {"(2**53+3)/1", "double 9007199254740996.0"},
        {"(2**1024-2**971)*1.0", "double 1.7976931348623157e+308"},
        {"10**400//7", ""},  // filled in below from GMP
        // Infinities and NaNs.
        {"1e999", "double Inf"},
        {"-1e999", "double -Inf"},
        {"1e308*10", "double Inf"},
        {"1e999-1e999", "double -NaN"},
        {"1e999*0", "double -NaN"},
        {"1e999/1e999", "double -NaN"},
        {"-(1e999-1e999)", "double NaN"},
        {"-(1e999-1e999)+1", "double NaN"},
        {"1+-(1e999-1e999)", "double NaN"},
        {"(1e999-1e999)*-1", "double -NaN"},
        {"-(1e999-1e999)*(1e999-1e999)", "double NaN"},
        {"1e999%2", "double -NaN"},
        {"-1e999//2", "double -NaN"},
        {"-(1e999-1e999)%-2", "double NaN"},
        {"-(1e999-1e999)//-2", "double NaN"},
        {"(1e999-1e999)**0", "double 1.0"},
        {"(-(1e999-1e999))**2", "double NaN"},
        {"1.0**(1e999-1e999)", "double 1.0"},
        {"2.0**-(1e999-1e999)", "double NaN"},
        // Remainder and floor quotient of doubles.
        {"1%0.1", "double 0.09999999999999995"},
        {"-1%0.1", "double 5.551115123125783e-17"},
        {"7.5%2", "double 1.5"},
        {"7.5%-2", "double -0.5"},
        {"-7.5%2", "double 0.5"},
        {"0.0%-5", "double -0.0"},
        {"-4.0%2", "double 0.0"},
        {"-2%1e999", "double Inf"},
        {"2%1e999", "double 2.0"},
        {"2%-1e999", "double -Inf"},
        {"7.5//2", "double 3.0"},
        {"-7.5//2", "double -4.0"},
        {"1//0.1", "double 9.0"},
        {"-0.0//5", "double -0.0"},
        {"0.0//-5", "double -0.0"},
        {"2//1e999", "double 0.0"},
        {"-2//1e999", "double -1.0"},
        {"1e308//1e-308", "double Inf"},
        // Power of doubles.
        {"(-8)**2.0", "double 64.0"},
        {"(-8)**-1", "double -0.125"},
        {"(-8.0)**3", "double -512.0"},
        {"(-1)**1e999", "double 1.0"},
        {"(-1e999)**0.5", "double Inf"},
        {"(-1e999)**3", "double -Inf"},
        {"(-1e999)**-3", "double -0.0"},
        {"(-1e999)**-2", "double 0.0"},
        {"0.5**1e999", "double 0.0"},
        {"0.5**-1e999", "double Inf"},
        {"2**-1e999", "double 0.0"},
        {"0**-1e999", "double Inf"},
        {"(-0.0)**3", "double -0.0"},
        {"(-0.0)**2", "double 0.0"},
        {"(-0.0)**0.5", "double 0.0"},
        {"(-1.0)**(10**20)", "double 1.0"},
        {"10**-400", "double 0.0"},
        {"2.0**-1074", "double 5e-324"},
        // Powers of 0, 1 and -1 are exact whatever the exponent.
        {"1**(10**400)", "entier 1"},
        {"0**(10**400)", "entier 0"},
        {"(-1)**(10**400)", "entier 1"},
        {"(-1)**(10**400+1)", "entier -1"},
    };
    // The loop takes c by value, so filling in attendu changes a copy and leaves the const vector
    // untouched.
    for (auto c : cas) {
        // Only "10**400//7" gets here. Since 10^400 is positive, GMP's truncating "/=" agrees with
        // the floor division that "//" performs.
        if (c.attendu.empty()) {
            mpz_class q;
            mpz_ui_pow_ui(q.get_mpz_t(), 10, 400);
            q /= 7;
            c.attendu = "entier " + q.get_str();
        }
        SCOPED_TRACE(c.texte);
        // A failure names the expression through the trace above, because the vector's index is
        // not shown.
        EXPECT_EQ(decrire(evaluer(c.texte)), c.attendu);
    }
}

// Every text must make evaluer() return an empty optional, which decrire() prints as "échec". A
// wrong value, or a value where a failure is expected, shows up as a mismatch.
TEST(Evaluer, Echecs) {
    const std::vector<std::string> textes = {
        // Not one well-formed expression.
        "", "   ", "7+5=", "2^3", "2(3)", "(2)3", "7 5", "()", "(7+5", "7+5)", "2* *3", "2***3",
        "7+", "*2", "**2", "+", "-", "(", ")", "pi", "0x10", "1j", "1,5", "1 000", "1 . 5",
        "7+5\n", "7+5\r", "7\v+5", "1\xC2\xA0+1", "\xEF\xBC\x91", "\xD9\xA1", "1+\xFF",
        // Malformed literals.
        "1e", "1e+", "1_", "1__0", ".", ".e5", "1.5.5", "1..5", "1e5e", "1e5.", "1_e1", "1e_1",
        "1._5", "1_.5", "_1", "1a", "1.5f", "1E", "e5",
        // Integer literals with a leading zero.
        "007", "010", "0_1", "-01",
        // Division by zero.
        "5/0", "5//0", "5%0", "5/0.0", "5%0.0", "5//-0.0", "0/0", "1e999/0",
        "(1e999-1e999)/0", "(1e999-1e999)%-0.0", "5/(2-2)",
        // Failing powers.
        "0**-1", "0.0**-1.5", "(-0.0)**-1", "(-8)**0.5", "(-8.0)**(1/3)", "(-8)**(1/3)",
        "10.0**400", "1e308**2", "2**1e3**2", "(-1e308)**3",
        // Integers too large for a double where one is needed.
        "10**309*1.0", "10**309+0.5", "0.5-10**309", "(10**400)**-1", "2.0**(10**400)",
        "1.0**(10**400)", "2**-(10**400)", "(2**1024-2**970)*1.0", "-(2**1024-2**970)*1.0",
        "10**400/3", "2**1025/2", "(2**1024-2**970)/1", "-(2**1024-2**970)/1",
        // Integer results beyond the bound.
        "9**9**9", "2**1000000", "10**(10**20)", "(2**999999)*2", "2**999999+2**999999",
    };
    for (const auto& t : textes) {
        SCOPED_TRACE(t);
        EXPECT_EQ(decrire(evaluer(t)), "échec");
    }
}

// MAX_IMBRICATION levels of parentheses pass and one more fails. Far deeper or unclosed nesting
// must also fail rather than give a value.
TEST(Evaluer, ImbricationBornee) {
    const auto parentheses = [](std::size_t n) {
        return repeter("(", n) + "1" + repeter(")", n);
    };
    EXPECT_EQ(decrire(evaluer(parentheses(MAX_IMBRICATION))), "entier 1");
    EXPECT_EQ(decrire(evaluer(parentheses(MAX_IMBRICATION + 1))), "échec");
    EXPECT_EQ(decrire(evaluer(parentheses(100'000))), "échec");
    EXPECT_EQ(decrire(evaluer(repeter("(", 100'000))), "échec");
    // A sign between the parentheses does not reset the depth: 50,000 "-(" pairs still fail.
    EXPECT_EQ(decrire(evaluer(repeter("-(", 50'000) + "1" + repeter(")", 50'000))), "échec");

    // "**" groups to the right, so a chain of powers nests like parentheses. The same bound admits
    // MAX_IMBRICATION operators and refuses one more.
    EXPECT_EQ(decrire(evaluer(repeter("1**", MAX_IMBRICATION) + "1")), "entier 1");
    EXPECT_EQ(decrire(evaluer(repeter("1**", MAX_IMBRICATION + 1) + "1")), "échec");
    EXPECT_EQ(decrire(evaluer(repeter("1**-", 100'000) + "1")), "échec");
}

// An even count of minus signs cancels out, so 1000 give 1 and 1001 give -1. The sign of a double
// zero survives the count. In "2*+-+-…3", each "+-" adds one minus, and 500 of them cancel to give
// 6.
TEST(Evaluer, SignesRepetes) {
    EXPECT_EQ(decrire(evaluer(repeter("-", 1000) + "1")), "entier 1");
    EXPECT_EQ(decrire(evaluer(repeter("-", 1001) + "1")), "entier -1");
    EXPECT_EQ(decrire(evaluer(repeter("-", 1001) + "0.0")), "double -0.0");
    EXPECT_EQ(decrire(evaluer("2*" + repeter("+-", 500) + "3")), "entier 6");
    EXPECT_EQ(decrire(evaluer(repeter("-", MAX_SIGNES) + "1")), "entier 1");
    EXPECT_EQ(decrire(evaluer(repeter("-", MAX_SIGNES + 1) + "1")), "échec");
    EXPECT_EQ(decrire(evaluer(repeter("-", 100'000) + "1")), "échec");
}

// Long chains are parsed and evaluated in loops, and the tree of 100,000
// terms is destroyed without recursion.
TEST(Evaluer, LonguesChaines) {
    // 99,999 copies of "1+" plus a final "1" make 100,000 terms, and therefore the sum 100000.
    EXPECT_EQ(decrire(evaluer(repeter("1+", 99'999) + "1")), "entier 100000");
    EXPECT_EQ(decrire(evaluer(repeter("1*", 99'999) + "1")), "entier 1");
    // 100,000 halves add to exactly 50000.0, since every partial sum is a multiple of 0.5 that a
    // double holds exactly.
    EXPECT_EQ(decrire(evaluer(repeter("0.5+", 99'999) + "0.5")), "double 50000.0");
    // "2**-1" is the double 0.5, so the product of 50,000 of them underflows to 0.0 instead of
    // failing.
    EXPECT_EQ(decrire(evaluer(repeter("2**-1*", 50'000) + "1")), "double 0.0");
    // One stray ")" after a 100,000-term chain fails the whole text.
    EXPECT_EQ(decrire(evaluer(repeter("1+", 99'999) + "1)")), "échec");
}

// MAX_LONGUEUR_TEXTE − 1 blanks plus "7" are exactly MAX_LONGUEUR_TEXTE characters. Blanks count
// toward the bound, so one extra digit is refused.
TEST(Evaluer, LongueurDuTexteBornee) {
    const std::string blancs(MAX_LONGUEUR_TEXTE - 1, ' ');
    EXPECT_EQ(decrire(evaluer(blancs + "7")), "entier 7");
    EXPECT_EQ(decrire(evaluer(blancs + "77")), "échec");
}

// A 3000-digit integer literal reads back exactly. Adding ".0" turns it into a double literal that
// rounds to Inf rather than failing, unlike the "10**309*1.0" case in Echecs.
TEST(Evaluer, LitterauxLongs) {
    std::string chiffres = "1" + std::string(2999, '0');
    chiffres.back() = '7';
    EXPECT_EQ(decrire(evaluer(chiffres)), "entier " + chiffres);
    EXPECT_EQ(decrire(evaluer(chiffres + ".0")), "double Inf");
    // "0." with 3000 zeros and then "1" is 10^-3001, and e3001 scales it back to exactly 1. The
    // literal is therefore rounded from its whole decimal value, not digit by digit.
    EXPECT_EQ(decrire(evaluer("0." + std::string(3000, '0') + "1e3001")), "double 1.0");
    EXPECT_EQ(decrire(evaluer(std::string(MAX_CHIFFRES_LITTERAL, '0'))), "entier 0");
    EXPECT_EQ(decrire(evaluer(std::string(MAX_CHIFFRES_LITTERAL + 1, '0'))), "échec");
    // The zeros show that the digit bound counts digits. The nines show that a literal within that
    // count can still fail on the size of its value.
    EXPECT_EQ(decrire(evaluer(std::string(MAX_CHIFFRES_LITTERAL, '9'))), "échec");  // > 2^1000000
}

// The bound applies to the size of the result, checked before GMP computes
// it: for each base, the largest admitted power passes and the next fails.
TEST(Evaluer, PlusGrandePuissanceAdmise) {
    // For each base, n starts from the floating estimate MAX_BITS_ENTIER / log2(base) and is
    // lowered until base^n fits in MAX_BITS_ENTIER bits. base**n must then give exactly that
    // value, and base**(n+1) must fail, with or without a leading minus.
    for (unsigned long base : {2ul, 3ul, 7ul, 10ul, 12345ul}) {
        SCOPED_TRACE(base);
        mpz_class b(base), p;
        unsigned long n = static_cast<unsigned long>(MAX_BITS_ENTIER / std::log2(double(base)));
        for (;; --n) {
            mpz_pow_ui(p.get_mpz_t(), b.get_mpz_t(), n);
            if (mpz_sizeinbase(p.get_mpz_t(), 2) <= MAX_BITS_ENTIER) break;
        }
        const std::string texte = std::to_string(base) + "**" + std::to_string(n);
        const auto r = evaluer(texte);
        ASSERT_TRUE(r && r->est_entier());
        EXPECT_EQ(r->valeur_entiere(), p);
        EXPECT_FALSE(evaluer(std::to_string(base) + "**" + std::to_string(n + 1)));
        EXPECT_FALSE(evaluer("-" + std::to_string(base) + "**" + std::to_string(n + 1)));
    }
    // The intermediate factors and the final product all fit, so the chain passes. The product in
    // the next check is 2^1000000, one bit longer than the 2^1000000−1 that
    // LePlusGrandResultatSeRelit accepts, so it fails.
    EXPECT_EQ(decrire(evaluer("(2**500000)*(2**499999)//2**999999")), "entier 1");
    EXPECT_FALSE(evaluer("(2**500000)*(2**500000)"));
}

// Every integer result can be read back from its text.
TEST(Evaluer, LePlusGrandResultatSeRelit) {
    // 2^1000000−1 is built as 2^999999−1+2^999999 because "2**1000000" itself fails. Its decimal
    // text has 301,030 digits. Reading that text back must succeed, so the length and literal
    // bounds admit at least that many characters.
    const auto r = evaluer("2**999999-1+2**999999");
    ASSERT_TRUE(r && r->est_entier());
    const std::string texte = texte_nombre(*r);
    EXPECT_EQ(texte.size(), 301'030u);
    const auto relu = evaluer(texte);
    ASSERT_TRUE(relu && relu->est_entier());
    EXPECT_EQ(relu->valeur_entiere(), r->valeur_entiere());
}

// The work budget stops texts that repeat huge operations or grow a huge
// value step by step, and lets long products and sums of ordinary size pass.
TEST(Evaluer, TravailBorne) {
    // Each term computes 2^999999//2^999998 = 2, so somme(5) is 10. Every term still raises two
    // powers of nearly the maximum size, so 40 of them exceed the work budget even though the
    // result is tiny.
    auto somme = [](std::size_t n) {
        std::string t = "2**999999//2**999998";
        for (std::size_t i = 1; i < n; ++i) t += "+2**999999//2**999998";
        return t;
    };
    EXPECT_EQ(decrire(evaluer(somme(5))), "entier 10");
    EXPECT_EQ(decrire(evaluer(somme(40))), "échec");

    // 10^300000 has about 996,579 bits, and each "+1" works on a value that size. A hundred
    // additions stay within the budget, and 5000 do not.
    EXPECT_TRUE(evaluer("10**300000" + repeter("+1", 100)));
    EXPECT_EQ(decrire(evaluer("10**300000" + repeter("+1", 5000))), "échec");

    // 3000! is built as 2999 multiplications by small factors. Its result is compared exactly with
    // GMP's own factorial, showing that a long product of ordinary size passes the budget.
    std::string factorielle = "1";
    for (int i = 2; i <= 3000; ++i) {
        factorielle += '*';
        factorielle += std::to_string(i);
    }
    mpz_class attendu;
    mpz_fac_ui(attendu.get_mpz_t(), 3000);
    const auto r = evaluer(factorielle);
    ASSERT_TRUE(r && r->est_entier());
    EXPECT_EQ(r->valeur_entiere(), attendu);
}

}  // namespace
}  // namespace calc
