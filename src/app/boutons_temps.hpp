// The stopwatch and countdown buttons of row 7. The stopwatch button is
// built once and never changes; the countdown button shows the stored
// duration and is built anew at every new start.
#pragma once

#include "acces/modele.hpp"
#include <string>

#include "timekeeping/chrono.hpp"
#include "timekeeping/minuteur.hpp"
#include "tk/interp.hpp"
#include "widgets/echelle.hpp"

namespace app {

// The view of the stopwatch and of the countdown: presses on the buttons
// go to them, and they call back here.
class BoutonsTemps final : public timekeeping::VueChrono, public timekeeping::VueMinuteur {
public:
    // The buttons are described in `modele`, when given, for screen readers.
    BoutonsTemps(const tk::Interp& interp, timekeeping::Chronometre& chrono, timekeeping::Minuteur& minuteur,
                 widgets::Echelle echelle = {}, acces::Modele* modele = nullptr)
        : interp_(interp), chrono_(chrono), minuteur_(minuteur), echelle_(echelle), modele_(modele) {}

    // "00:00" in row 7, column 0, with its tooltip; presses run `chrono`.
    void creer_bouton_chrono();
    // The countdown button in row 7, column 1, labelled with the stored
    // duration, replacing the previous one with its tooltip; presses run
    // `minuteur`. Safe to call from that button's own action.
    void creer_bouton_minuteur() override;
    // The stopwatch starts: a running countdown pauses.
    void chrono_demarre() override { minuteur_.suspendre(); }

    const std::string& btn_chrono() const { return btn_chrono_; }
    const std::string& btn_minuteur() const { return btn_minuteur_; }

private:
    const tk::Interp& interp_;
    timekeeping::Chronometre& chrono_;
    timekeeping::Minuteur& minuteur_;
    widgets::Echelle echelle_;
    acces::Modele* modele_;
    std::string btn_chrono_;
    std::string btn_minuteur_;
};

}  // namespace app
