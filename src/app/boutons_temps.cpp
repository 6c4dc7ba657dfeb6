/*
 * Builds the stopwatch and countdown buttons in their grid cells, with a tooltip each, and
 * describes each to the accessibility model with the same action a click runs. The stopwatch
 * button is made once; the countdown button is rebuilt through `widgets::remplacer_controle` each
 * time it is asked for, the new path becoming `btn_minuteur_`.
 */
#include "app/boutons_temps.hpp"

#include "look/disposition.hpp"
#include "look/palette.hpp"
#include "look/polices.hpp"
#include "widgets/bouton_degrade.hpp"
#include "widgets/focus.hpp"
#include "widgets/tooltip.hpp"

namespace app {

void BoutonsTemps::creer_bouton_chrono() {
    // The click and the model's action both call `chrono_.chrono()`, so a screen reader's
    // activation does exactly what a press does.
    btn_chrono_ = widgets::bouton_degrade(interp_, ".", "00:00", [this] { chrono_.chrono(); },
                                          look::TEMPS, look::TEMPS, look::TEXTE_BOUTON,
                                          look::POLICE_TEMPS, echelle_);
    widgets::placer(interp_, btn_chrono_, look::PLACE_CHRONO, look::PADX_TEMPS, look::PADY_TEMPS, echelle_);
    widgets::Tooltip::attacher(interp_, btn_chrono_, " Chronomètre ", echelle_);
    if (modele_)
        modele_->declarer({look::PLACE_CHRONO.rangee, look::PLACE_CHRONO.colonne},
                          {btn_chrono_, acces::Role::bouton, "Chronomètre",
                           "Chronomètre : démarre ou met en pause, le temps dans l'écran"}, [this] { chrono_.chrono(); });
}

void BoutonsTemps::creer_bouton_minuteur() {
    // Read once before the rebuild, so the button's label and the model's name "Minuterie …" show
    // the same duration.
    const std::string etiquette = minuteur_.etiquette();
    btn_minuteur_ = widgets::remplacer_controle(interp_, btn_minuteur_, [&] {
        // The old button may be the one whose press runs this: its command
        // stays alive until it returns.
        if (!btn_minuteur_.empty() && interp_.existe(btn_minuteur_)) interp_.faire({"destroy", btn_minuteur_});
        // The new button gets a fresh path from `bouton_degrade`; the builder returns it, and that
        // path becomes `btn_minuteur_`.
        std::string b = widgets::bouton_degrade(interp_, ".", etiquette, [this] { minuteur_.minuteur(); },
                                                look::TEMPS, look::TEMPS, look::TEXTE_BOUTON,
                                                look::POLICE_TEMPS, echelle_);
        widgets::placer(interp_, b, look::PLACE_MINUTEUR, look::PADX_TEMPS, look::PADY_TEMPS, echelle_);
        widgets::Tooltip::attacher(interp_, b, minuteur_.infobulle(), echelle_);
        if (modele_)
            modele_->declarer({look::PLACE_MINUTEUR.rangee, look::PLACE_MINUTEUR.colonne},
                              {b, acces::Role::bouton, "Minuterie " + etiquette, acces::texte_parle(minuteur_.infobulle()) +
                                   " : compte à rebours de la durée écrite dans l'écran, en minutes.secondes, "
                                   "ou de la dernière ; met en pause et reprend"},
                              [this] { minuteur_.minuteur(); });
        return b;
    });
}

}  // namespace app
