#include "nombre.hpp"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>

namespace calc {
namespace {

std::string texte_entier(const mpz_class& z) {
    // mpz_sizeinbase may count one digit too many; room for the sign and NUL.
    std::string texte(mpz_sizeinbase(z.get_mpz_t(), 10) + 2, '\0');
    mpz_get_str(texte.data(), 10, z.get_mpz_t());
    texte.resize(std::strlen(texte.c_str()));
    return texte;
}

// Shortest digits D and decimal exponent E (value = d1.d2d3... * 10^E), laid
// out in fixed form for E in -4..16 and in exponent form otherwise.
std::string texte_double(double x) {
    if (std::isnan(x)) return std::signbit(x) ? "-NaN" : "NaN";
    if (std::isinf(x)) return x < 0 ? "-Inf" : "Inf";

    // Scientific form of the shortest round-trip digits: "d.ddde+XX".
    char tampon[40];
    const auto res = std::to_chars(tampon, tampon + sizeof tampon, std::fabs(x),
                                   std::chars_format::scientific);
    const std::string_view sci(tampon, static_cast<std::size_t>(res.ptr - tampon));
    const auto marque = sci.find('e');
    std::string chiffres;
    for (char c : sci.substr(0, marque))
        if (c != '.') chiffres.push_back(c);
    int e = 0;
    const auto exposant = sci.substr(marque + 1);
    const char* debut = exposant.data() + (exposant[0] == '+' ? 1 : 0);
    const bool lu = std::from_chars(debut, exposant.data() + exposant.size(), e).ec == std::errc{};
    assert(lu && "to_chars always writes an exponent");
    if (!lu) return {};

    std::string texte = std::signbit(x) ? "-" : "";
    const int n = static_cast<int>(chiffres.size());
    if (e < -4 || e > 16) {
        texte += chiffres[0];
        if (n > 1) {
            texte += '.';
            texte.append(chiffres, 1);
        }
        texte += e < 0 ? "e-" : "e+";
        texte += std::to_string(std::abs(e));
    } else if (e < 0) {
        texte += "0.";
        texte.append(static_cast<std::size_t>(-e - 1), '0');
        texte += chiffres;
    } else {
        const int entiers = e + 1;
        if (n <= entiers) {
            texte += chiffres;
            texte.append(static_cast<std::size_t>(entiers - n), '0');
            texte += ".0";
        } else {
            texte.append(chiffres, 0, static_cast<std::size_t>(entiers));
            texte += '.';
            texte.append(chiffres, static_cast<std::size_t>(entiers));
        }
    }
    return texte;
}

}  // namespace

std::optional<Nombre> Nombre::entier(std::string_view chiffres) {
    const std::size_t debut = !chiffres.empty() && chiffres[0] == '-' ? 1 : 0;
    if (chiffres.size() == debut) return std::nullopt;
    for (std::size_t i = debut; i < chiffres.size(); ++i)
        if (chiffres[i] < '0' || chiffres[i] > '9') return std::nullopt;
    try {
        mpz_class z;
        if (mpz_set_str(z.get_mpz_t(), std::string(chiffres).c_str(), 10) != 0) return std::nullopt;
        return Nombre(std::move(z));
    } catch (const std::bad_alloc&) {  // a number of more digits than memory holds
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
}

std::string texte_nombre(const Nombre& valeur) {
    try {
        if (valeur.est_entier()) return texte_entier(valeur.valeur_entiere());
        return texte_double(valeur.valeur_double());
    } catch (const std::bad_alloc&) {
        return {};  // out of memory: nothing better to show
    } catch (const std::length_error&) {
        return {};  // more digits than a string holds: the same
    }
}

}  // namespace calc
