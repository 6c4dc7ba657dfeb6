/*
 * Applies the binary operators and negation to Nombre values. When both operands are integers and
 * the operator is not "**" with a negative exponent, operer_entiers computes an exact result. It
 * first checks a size bound (MAX_BITS_ENTIER) and charges the shared Budget, so a refused case
 * does no GMP work. Any other pair is converted to doubles and goes through the calculator's float
 * rules in flottant. An empty result means failure: a zero divisor, a result too large, a refused
 * charge, or a failing power.
 */
#include "operations.hpp"

#include "bornes.hpp"
#include "conversion.hpp"
#include "flottant.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace calc::detail {
namespace {

// Exact for base 2; gives 1 for zero.
std::uint64_t bits(const mpz_class& z) { return mpz_sizeinbase(z.get_mpz_t(), 2); }

std::optional<Nombre> entier_borne(mpz_class&& z) {
    if (bits(z) > MAX_BITS_ENTIER) return std::nullopt;
    return Nombre(std::move(z));
}

std::optional<double> en_double(const Nombre& n, Budget& budget) {
    if (!n.est_entier()) return n.valeur_double();
    // Only an integer costs anything to convert, charged by its size.
    if (!budget.depenser(membres(bits(n.valeur_entiere())))) return std::nullopt;
    return entier_vers_double(n.valeur_mpz());
}

// a ** n for n >= 0, bounding the size of the result before computing it.
std::optional<Nombre> puissance_entiere(const mpz_class& a, const mpz_class& n, Budget& budget) {
    // 0 ** 0 is 1.
    if (a == 0) return Nombre::entier(n == 0 ? 1 : 0);
    if (a == 1) return Nombre::entier(1);
    if (a == -1) return Nombre::entier(mpz_odd_p(n.get_mpz_t()) ? -1 : 1);
    // |a| >= 2: the result has more bits than the exponent.
    if (n >= MAX_BITS_ENTIER) return std::nullopt;
    const unsigned long e = n.get_ui();
    const std::uint64_t na = bits(a);
    // Since |a| >= 2^(na-1), a**e has at least (na-1)*e + 1 bits. For a = 8 (na 4) and e = 3 that
    // is 10, and 512 has exactly 10 bits.
    if ((na - 1) * e + 1 > MAX_BITS_ENTIER) return std::nullopt;
    // bits(a**e) = floor(e * log2|a|) + 1; the margin covers rounding.
    long exposant = 0;
    // a = mantisse * 2^exposant with |mantisse| in [0.5, 1), so log2|a| = exposant +
    // log2|mantisse|. For a = 8, mantisse 0.5 and exposant 4 give 3; with e = 3 the estimate is 9,
    // giving bits_resultat 11.
    const double mantisse = mpz_get_d_2exp(&exposant, a.get_mpz_t());
    const double estimation =
        static_cast<double>(e) * (static_cast<double>(exposant) + std::log2(std::fabs(mantisse)));
    if (estimation > static_cast<double>(MAX_BITS_ENTIER) + 1) return std::nullopt;
    const auto bits_resultat = static_cast<std::uint64_t>(estimation) + 2;
    if (!budget.depenser(membres(na) + cout_puissance(membres(bits_resultat)))) return std::nullopt;
    mpz_class r;
    mpz_pow_ui(r.get_mpz_t(), a.get_mpz_t(), e);
    return entier_borne(std::move(r));
}

std::optional<Nombre> operer_entiers(Operateur op, const mpz_class& a, const mpz_class& b,
                                     Budget& budget) {
    const std::uint64_t na = bits(a), nb = bits(b);
    const std::uint64_t la = membres(na), lb = membres(nb);
    mpz_class r;
    switch (op) {
    case Operateur::plus:
    case Operateur::moins:
        // Charged for both operands plus a result one word longer than the larger one.
        if (!budget.depenser(la + lb + std::max(la, lb) + 1)) return std::nullopt;
        if (op == Operateur::plus)
            mpz_add(r.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
        else
            mpz_sub(r.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
        return entier_borne(std::move(r));
    case Operateur::fois:
        // A zero factor skips the bound check, because bits(0) is 1 and not a count to add.
        if (a == 0 || b == 0) return Nombre::entier(0);
        // The product has na + nb - 1 or na + nb bits.
        if (na + nb - 1 > MAX_BITS_ENTIER) return std::nullopt;
        if (!budget.depenser(la + lb + cout_produit(std::max(la, lb), std::min(la, lb))))
            return std::nullopt;
        mpz_mul(r.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
        return entier_borne(std::move(r));
    case Operateur::divise:
        if (b == 0) return std::nullopt;
        if (!budget.depenser(2 * (la + lb))) return std::nullopt;
        // Integer "/" always yields a double.
        if (auto q = quotient_vers_double(a.get_mpz_t(), b.get_mpz_t())) return Nombre(*q);
        return std::nullopt;
    case Operateur::divise_entier:
    case Operateur::reste:
        if (b == 0) return std::nullopt;
        // The f-division rounds toward minus infinity, so the remainder takes the divisor's sign,
        // as reste does on doubles.
        if (!budget.depenser(la + cout_division(la, lb))) return std::nullopt;
        if (op == Operateur::divise_entier)
            mpz_fdiv_q(r.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
        else
            mpz_fdiv_r(r.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
        // Neither the quotient nor the remainder outgrows the operands, so no bound check is
        // needed.
        return Nombre(std::move(r));
    case Operateur::puissance:
        // operer takes a negative exponent as doubles, never here.
        assert(b >= 0);
        if (b >= 0) return puissance_entiere(a, b, budget);
        return std::nullopt;
    }
    assert(false && "every operator is handled above");
    return std::nullopt;
}

std::optional<Nombre> operer_doubles(Operateur op, double x, double y) {
    switch (op) {
    case Operateur::plus:
        return Nombre(somme(x, y));
    case Operateur::moins:
        return Nombre(difference(x, y));
    case Operateur::fois:
        return Nombre(produit(x, y));
    case Operateur::divise:
        // y == 0 refuses both +0.0 and -0.0.
        if (y == 0) return std::nullopt;
        return Nombre(quotient(x, y));
    case Operateur::divise_entier:
        if (y == 0) return std::nullopt;
        return Nombre(division_entiere(x, y));
    case Operateur::reste:
        if (y == 0) return std::nullopt;
        return Nombre(reste(x, y));
    case Operateur::puissance:
        if (auto p = puissance(x, y)) return Nombre(*p);
        return std::nullopt;
    }
    assert(false && "every operator is handled above");
    return std::nullopt;
}

}  // namespace

std::optional<Nombre> operer(Operateur op, const Nombre& a, const Nombre& b, Budget& budget) {
    if (a.est_entier() && b.est_entier()) {
        // A negative integer exponent goes to doubles: 2 ** -1 gives 0.5.
        const bool puissance_negative = op == Operateur::puissance && b.valeur_entiere() < 0;
        if (!puissance_negative) return operer_entiers(op, a.valeur_entiere(), b.valeur_entiere(), budget);
    }
    // Mixed kinds meet as doubles; an integer operand is charged for its conversion.
    const auto x = en_double(a, budget);
    if (!x) return std::nullopt;
    const auto y = en_double(b, budget);
    if (!y) return std::nullopt;
    return operer_doubles(op, *x, *y);
}

std::optional<Nombre> opposer(const Nombre& a, Budget& budget) {
    // Doubles cost nothing to negate: the sign bit flips, even on zeros and NaNs.
    if (!a.est_entier()) return Nombre(detail::opposer(a.valeur_double()));
    if (!budget.depenser(membres(bits(a.valeur_entiere())))) return std::nullopt;
    return Nombre(mpz_class(-a.valeur_entiere()));
}

}  // namespace calc::detail
