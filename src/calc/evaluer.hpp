// The calculator's arithmetic: the display text in, one number out.
#pragma once

#include "nombre.hpp"

#include <optional>
#include <string_view>

namespace calc {

// Evaluates an arithmetic expression (UTF-8 text): integer and decimal
// literals, "+", "-", "*", "/", "//", "%", "**", signs, parentheses and blanks
// (space, tab, form feed). The whole text is parsed before anything is
// computed. Empty on any failure: malformed text, division by zero, a failing
// power or conversion, or a text beyond the bounds of bornes.hpp.
std::optional<Nombre> evaluer(std::string_view texte);

}  // namespace calc
