// The clocks, injectable so that the timekeeping logic can be tested
// without real time passing: the wall clock for the time of day, and a
// clock that never jumps for the lengths of time.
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
    int annee = 1970;

    // Minutes since 1970-01-01 00:00 as this clock face reads: the count a
    // wall clock shows, which a change of summer time or of the system
    // clock moves on (or back) by as much as the face does.
    long long minutes_du_cadran() const;
};

// What the local wall clock reads at `secondes` since the epoch, in the
// time zone in force (TZ).
HeureLocale heure_locale(long long secondes);

class Horloge {
public:
    virtual ~Horloge() = default;
    // Seconds since the epoch; follows changes of the system clock.
    virtual double maintenant() const = 0;
    // Seconds from an arbitrary origin on a clock that never jumps: a change
    // of the system clock leaves it alone, while a suspend counts, as it
    // does on the wall clock. Only differences of two readings mean
    // anything.
    virtual double monotone() const = 0;
    virtual HeureLocale locale() const = 0;
};

// A field of a time or a date (hours, minutes, seconds, day) in decimal,
// zero-filled to two digits: 7 gives "07", 30 "30"; a wider value or a
// negative one shows as it stands ("123", "-5").
std::string deux_chiffres(long long v);
// The minutes of a stopwatch or countdown reading: a whole double in
// decimal, exact with no upper limit, zero-filled to two digits ("-0"
// never shows).
std::string minutes_texte(double minutes);

// The real clocks: std::chrono::system_clock and the local time zone, and
// CLOCK_BOOTTIME (CLOCK_MONOTONIC stops during a suspend).
class HorlogeSysteme final : public Horloge {
public:
    double maintenant() const override;
    double monotone() const override;
    HeureLocale locale() const override;
};

}  // namespace systeme
