// The wall clock, injectable so that the timekeeping logic can be tested
// without real time passing.
#pragma once

#include <string>

namespace systeme {

// Local calendar time, as the date line and the alarm read it.
struct HeureLocale {
    int heure = 0;         // 0..23
    int minute = 0;        // 0..59
    int jour_semaine = 0;  // 0 = lundi .. 6 = dimanche
    int jour = 1;          // 1..31
    int mois = 1;          // 1..12
};

class Horloge {
public:
    virtual ~Horloge() = default;
    // Seconds since the epoch; follows changes of the system clock.
    virtual double maintenant() const = 0;
    virtual HeureLocale locale() const = 0;
};

// A field of a time or a date (hours, minutes, seconds, day) in decimal,
// zero-filled to two digits: 7 gives "07", 30 "30"; a wider value or a
// negative one shows as it stands ("123", "-5").
std::string deux_chiffres(long long v);

// The real wall clock (std::chrono::system_clock and the local time zone).
class HorlogeSysteme final : public Horloge {
public:
    double maintenant() const override;
    HeureLocale locale() const override;
};

}  // namespace systeme
