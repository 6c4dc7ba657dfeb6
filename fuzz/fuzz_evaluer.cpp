// evaluer on any bytes: no crash, no leak, no undefined behaviour, and the
// texts it gives read back to the same value.
#include "calc/evaluer.hpp"
#include "calc/nombre.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string_view texte(reinterpret_cast<const char*>(donnees), taille);
    const auto r = calc::evaluer(texte);
    if (!r) return 0;
    const std::string t = calc::texte_nombre(*r);
    const calc::Nombre arrondi = calc::arrondir(*r, 4);
    if (arrondi.est_entier() != r->est_entier()) std::abort();
    if (r->est_entier()) {
        // An integer's text is a literal that evaluates to it again.
        if (t.size() <= 2000) {
            const auto relu = calc::evaluer(t);
            if (!relu || !relu->est_entier() || relu->valeur_entiere() != r->valeur_entiere()) std::abort();
        }
        return 0;
    }
    const double x = r->valeur_double();
    const auto relu = calc::lire_nombre(t);
    if (!relu) std::abort();
    if (std::isnan(x) ? !std::isnan(*relu) || std::signbit(x) != std::signbit(*relu)
                      : std::bit_cast<std::uint64_t>(x) != std::bit_cast<std::uint64_t>(*relu))
        std::abort();
    return 0;
}
