#include "flottant.hpp"
#include "litteral.hpp"
#include "nombre.hpp"

#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include "unicode/lecture.hpp"

namespace calc {
namespace {

// A blank inside the ASCII rewriting: refused anywhere but at the ends.
constexpr char BLANC = ' ';

// Rewrites the text in ASCII: Unicode white space becomes BLANC, a decimal
// digit of any script its ASCII digit. Empty on invalid UTF-8 or on any other
// character outside ASCII.
std::optional<std::string> en_ascii(std::string_view texte) {
    const auto points = unicode::points(texte);
    if (!points) return std::nullopt;
    std::string ascii;
    ascii.reserve(points->size());
    for (const char32_t c : *points) {
        if (unicode::est_blanc(c)) {
            ascii.push_back(BLANC);
        } else if (const auto chiffre = unicode::valeur_chiffre(c)) {
            ascii.push_back(static_cast<char>('0' + *chiffre));
        } else if (c < 0x80) {
            ascii.push_back(static_cast<char>(c));
        } else {
            return std::nullopt;
        }
    }
    return ascii;
}

bool egal_sans_casse(std::string_view texte, std::string_view mot) {
    if (texte.size() != mot.size()) return false;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        char c = texte[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != mot[i]) return false;
    }
    return true;
}

// <nombre> = ["+" | "-"] (<litteral> | "inf" | "infinity" | "nan")
std::optional<double> lire_forme(std::string_view t) {
    const bool negatif = unicode::retirer_signe(t);
    double valeur;
    if (egal_sans_casse(t, "inf") || egal_sans_casse(t, "infinity")) {
        valeur = std::numeric_limits<double>::infinity();
    } else if (egal_sans_casse(t, "nan")) {
        valeur = std::numeric_limits<double>::quiet_NaN();  // sign bit clear
    } else {
        const auto l = detail::lire_litteral(t, 0);
        if (!l || l->fin != t.size()) return std::nullopt;
        valeur = detail::valeur_decimale(*l);
    }
    return negatif ? detail::opposer(valeur) : valeur;
}

}  // namespace

std::optional<double> lire_nombre(std::string_view texte) {
    try {
        const auto ascii = en_ascii(texte);
        if (!ascii) return std::nullopt;
        std::string_view t = *ascii;
        const auto debut = t.find_first_not_of(BLANC);
        if (debut == std::string_view::npos) return std::nullopt;
        t = t.substr(debut, t.find_last_not_of(BLANC) - debut + 1);
        return lire_forme(t);
    } catch (const std::bad_alloc&) {  // copies of a text too large for memory
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
}

}  // namespace calc
