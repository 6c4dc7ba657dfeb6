// The date line's text: French day and month, blanks and the time.
#include <gtest/gtest.h>

#include "core/date.hpp"

namespace {

TEST(TexteDate, JoursMoisEtBlancs) {
    struct Cas {
        systeme::HeureLocale h;
        const char* attendu;
    };
    const Cas cas[] = {
        {{9, 7, 0, 5, 1}, "Lun 05 janv   09:07"},
        {{12, 0, 4, 1, 5}, "Ven 01 mai    12:00"},
        {{23, 59, 6, 31, 12}, "Dim 31 déce   23:59"},
        {{0, 0, 1, 29, 2}, "Mar 29 févr   00:00"},
        {{8, 5, 5, 15, 8}, "Sam 15 août   08:05"},
    };
    for (const auto& c : cas) EXPECT_EQ(core::texte_date(c.h), c.attendu);
}

}  // namespace
