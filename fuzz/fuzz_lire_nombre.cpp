// lire_nombre on any bytes: no crash, no leak, no undefined behaviour, and
// what it reads survives texte_nombre and arrondir.
#include "calc/nombre.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string_view texte(reinterpret_cast<const char*>(donnees), taille);
    const auto x = calc::lire_nombre(texte);
    if (!x) return 0;
    const auto relu = calc::lire_nombre(calc::texte_nombre(calc::Nombre(*x)));
    if (!relu) std::abort();
    if (std::isnan(*x) ? !std::isnan(*relu) || std::signbit(*x) != std::signbit(*relu)
                       : std::bit_cast<std::uint64_t>(*x) != std::bit_cast<std::uint64_t>(*relu))
        std::abort();
    const double a = calc::arrondir(calc::Nombre(*x), 4).valeur_double();
    if (std::isfinite(*x) != std::isfinite(a) || std::signbit(*x) != std::signbit(a)) std::abort();
    return 0;
}
