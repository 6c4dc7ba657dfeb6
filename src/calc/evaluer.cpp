#include "evaluer.hpp"

#include "analyse.hpp"
#include "bornes.hpp"
#include "litteral.hpp"
#include "operations.hpp"
#include "travail.hpp"

#include <cassert>
#include <new>
#include <stdexcept>
#include <vector>

namespace calc {
namespace {

using detail::Budget;
using detail::membres;
using detail::Noeud;
using detail::Sorte;

std::optional<Nombre> valeur_litterale(std::string_view texte, const Noeud& n, Budget& budget) {
    const auto source = texte.substr(n.debut, n.fin - n.debut);
    const auto l = detail::lire_litteral(source, 0);
    assert(l && "the scanner already read this literal");
    if (!l) return std::nullopt;
    if (n.sorte == Sorte::decimal) return Nombre(detail::valeur_decimale(*l));
    // About 3.33 bits per digit, charged before GMP reads it. Reading is
    // slower than that per limb (25 ms for 301,030 digits), but the length
    // of the text already caps it.
    if (!budget.depenser(membres(l->chiffres * 10 / 3 + 1))) return std::nullopt;
    auto z = detail::valeur_entiere(*l);
    if (!z || mpz_sizeinbase(z->get_mpz_t(), 2) > MAX_BITS_ENTIER) return std::nullopt;
    return Nombre(std::move(*z));
}

std::optional<Nombre> calculer(std::string_view texte, const detail::Arbre& arbre) {
    Budget budget(MAX_TRAVAIL);
    std::vector<Nombre> pile;
    for (const Noeud& n : arbre) {
        std::optional<Nombre> v;
        switch (n.sorte) {
        case Sorte::entier:
        case Sorte::decimal:
            v = valeur_litterale(texte, n, budget);
            break;
        case Sorte::oppose:
            // The parser gives the tree in postfix order: each operator
            // finds its operands on the stack.
            assert(!pile.empty());
            if (pile.empty()) return std::nullopt;
            v = detail::opposer(pile.back(), budget);
            pile.pop_back();
            break;
        case Sorte::operation: {
            assert(pile.size() >= 2);
            if (pile.size() < 2) return std::nullopt;
            const Nombre droite = std::move(pile.back());
            pile.pop_back();
            v = detail::operer(n.op, pile.back(), droite, budget);
            pile.pop_back();
            break;
        }
        }
        if (!v) return std::nullopt;
        pile.push_back(std::move(*v));
    }
    assert(pile.size() == 1 && "a parsed expression leaves one value");
    if (pile.size() != 1) return std::nullopt;
    return std::move(pile.back());
}

}  // namespace

std::optional<Nombre> evaluer(std::string_view texte) {
    try {
        const auto arbre = detail::analyser(texte);
        if (!arbre) return std::nullopt;
        return calculer(texte, *arbre);
    } catch (const std::bad_alloc&) {
        // A result or a tree too large for memory: no value, as for any
        // expression that has none.
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
}

}  // namespace calc
