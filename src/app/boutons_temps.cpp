#include "app/boutons_temps.hpp"

#include "widgets/bouton_degrade.hpp"
#include "widgets/tooltip.hpp"

namespace app {
namespace {

constexpr const char* COULEUR_TEMPS = "#6F6A20";  // both ends: a flat face
constexpr int TAILLE_TEMPS = 12;

}  // namespace

void BoutonsTemps::creer_bouton_chrono() {
    btn_chrono_ = widgets::bouton_degrade(interp_, ".", "00:00", [this] { chrono_.chrono(); }, COULEUR_TEMPS,
                                          COULEUR_TEMPS, "white", TAILLE_TEMPS, echelle_);
    interp_.faire({"grid", btn_chrono_, "-row", 7, "-column", 0, "-padx", echelle_.px(2), "-pady", echelle_.px(1)});
    widgets::Tooltip::attacher(interp_, btn_chrono_, " Chronomètre ", echelle_);
}

void BoutonsTemps::creer_bouton_minuteur() {
    const std::string etiquette = minuteur_.etiquette();
    // The old button may be the one whose press runs this: its command
    // stays alive until it returns.
    if (!btn_minuteur_.empty() && interp_.existe(btn_minuteur_)) interp_.faire({"destroy", btn_minuteur_});
    btn_minuteur_ = widgets::bouton_degrade(interp_, ".", etiquette, [this] { minuteur_.minuteur(); },
                                            COULEUR_TEMPS, COULEUR_TEMPS, "white", TAILLE_TEMPS, echelle_);
    interp_.faire({"grid", btn_minuteur_, "-row", 7, "-column", 1, "-padx", echelle_.px(2), "-pady",
                   echelle_.px(1)});
    widgets::Tooltip::attacher(interp_, btn_minuteur_, " Minuterie ", echelle_);
}

}  // namespace app
