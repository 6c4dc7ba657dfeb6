// The date line's text: the local day, date and time as the window shows
// them, in French.
#pragma once

#include <string>

#include "systeme/horloge.hpp"

namespace core {

// "Lun 05 janv   09:07": the day and month cut to three and four letters,
// and the blanks before the time.
std::string texte_date(const systeme::HeureLocale& h);

}  // namespace core
