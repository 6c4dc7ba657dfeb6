// The stopwatch: start, pause and continue, with tenths of a second, shown
// as "⏱ MM:SS.t" in the display field. Every reading is computed afresh
// (accumulated time plus the current stretch) on the clock that never
// jumps, never by counting ticks: a change of the system clock leaves it
// alone. The display's clear and reset stop it and zero it.
#pragma once

#include <optional>
#include <string>

#include "systeme/horloge.hpp"
#include "systeme/planificateur.hpp"
#include "timekeeping/affichage.hpp"

namespace timekeeping {

inline constexpr int PERIODE_CHRONO_MS = 100;

struct EtatChrono {
    bool chrono_en_cours = false;
    double chrono_depart = 0;  // start of the current stretch, on Horloge::monotone
    double chrono_ecoule = 0;  // finished stretches since the last reset
    std::optional<systeme::Job> chrono_job;  // latest scheduled tick
};

// The tick's reading of elapsed time `e`: minutes = floor(e / 60), seconds
// = floor(e mod 60), tenths = the first decimal of e cut toward zero.
std::string lecture_chrono(double e);
// The pause's reading: the same, but the tenths come from the floored
// e mod 1. Both agree for any e >= 0, the only elapsed times there are.
std::string lecture_chrono_pause(double e);

// What the stopwatch needs of the window around it.
class VueChrono {
public:
    virtual ~VueChrono() = default;
    // The stopwatch starts or continues: a running countdown pauses (see
    // Minuteur::suspendre), so that it never keeps ticking while its
    // button takes it for stopped.
    virtual void chrono_demarre() = 0;
};

class Chronometre {
public:
    Chronometre(Affichage& affichage, const systeme::Horloge& horloge, systeme::Planificateur& planificateur, VueChrono& vue);
    Chronometre(const Chronometre&) = delete;
    Chronometre& operator=(const Chronometre&) = delete;
    ~Chronometre();

    // The button's action: starts or continues when stopped, pauses when
    // running.
    void chrono();
    // The tick: the reading in the timing look, next tick in 100 ms.
    void maj_chrono();
    // Stops and zeroes; the field is left alone.
    void reset_chrono();

    const EtatChrono& etat() const { return etat_; }

private:
    Affichage& affichage_;
    const systeme::Horloge& horloge_;
    systeme::Planificateur& planificateur_;
    VueChrono& vue_;
    EtatChrono etat_;
};

}  // namespace timekeeping
