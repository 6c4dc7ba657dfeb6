/*
 * Builds the date line by looking up day and month abbreviations in two tables and zero-padding
 * the numbers.
 */
#include "core/date.hpp"

#include <array>
#include <cstddef>

namespace core {
namespace {

constexpr std::array<const char*, 7> JOURS{"Lun", "Mar", "Mer", "Jeu", "Ven", "Sam", "Dim"};
constexpr std::array<const char*, 12> MOIS{"janv", "févr", "mars", "avri", "mai ", "juin",
                                           "juil", "août", "sept", "octo", "nove", "déce"};

}  // namespace

std::string texte_date(const systeme::HeureLocale& h) {
    using systeme::deux_chiffres;
    // A jour_semaine of 0 or 7 both give "Lun", and 6 gives "Dim".
    std::string s = JOURS[static_cast<std::size_t>(h.jour_semaine % 7)];
    // (mois + 11) % 12 turns month 1 into MOIS[0] "janv" and month 12 into MOIS[11] "déce".
    s += " " + deux_chiffres(h.jour) + " " + MOIS[static_cast<std::size_t>((h.mois + 11) % 12)] + " " + "  " +
         deux_chiffres(h.heure) + ":" + deux_chiffres(h.minute);
    return s;
}

}  // namespace core
