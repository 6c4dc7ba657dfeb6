// Scanning and parsing of an expression into a tree, before any arithmetic.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "operations.hpp"

namespace calc::detail {

enum class Sorte : std::uint8_t {
    entier,      // integer literal, text in [debut, fin)
    decimal,     // decimal literal, text in [debut, fin)
    oppose,      // the sign "-" in front of the operand just before it
    operation,   // `op` applied to the two operands just before it
};

struct Noeud {
    Sorte sorte;
    Operateur op = Operateur::plus;  // for Sorte::operation
    std::uint32_t debut = 0;         // for literals
    std::uint32_t fin = 0;
};

// The tree stored flat, children before their parent (post-order): the left
// operand's nodes, then the right operand's, then the operator. Evaluating in
// this order with a stack of values visits operands left before right, and
// the tree is destroyed without recursion however deep it is.
using Arbre = std::vector<Noeud>;

// The tree of the whole text, or empty when the text is not one well-formed
// expression or exceeds the bounds on its length, its literals or its
// nesting. May throw std::bad_alloc.
std::optional<Arbre> analyser(std::string_view texte);

}  // namespace calc::detail
