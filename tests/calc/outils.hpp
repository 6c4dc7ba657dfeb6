// Helpers shared by the calc tests.
#pragma once

#include "calc/nombre.hpp"

#include <bit>
#include <cstdint>
#include <optional>
#include <string>

namespace calc::essai {

inline std::uint64_t bits_de(double x) { return std::bit_cast<std::uint64_t>(x); }

// "entier 12", "double 12.0", "double -NaN", or "échec": the kind and the
// text together identify a value (the text of a double reads back to it).
inline std::string decrire(const std::optional<Nombre>& n) {
    if (!n) return "échec";
    return (n->est_entier() ? "entier " : "double ") + texte_nombre(*n);
}

}  // namespace calc::essai
