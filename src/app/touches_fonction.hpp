// The function keys of rows 5 and 6 with the reset key "C", the angle-unit
// selector above the date line, and the die button: their controls and
// their actions on the display field.
#pragma once

#include <string>

#include "app/ecran.hpp"
#include "calc/fonctions.hpp"
#include "sound/sons.hpp"
#include "tk/interp.hpp"
#include "widgets/echelle.hpp"

namespace app {

class TouchesFonction {
public:
    // The radio buttons' Tk variable, "Degrés" or "Radians": it only shows
    // the choice, which is `unite()`.
    static constexpr const char* UNITE = "unite_choisie";
    static constexpr const char* CADRE_RADIO = ".cadre_radio";

    TouchesFonction(const tk::Interp& interp, Ecran& ecran, son::Sons& sons, widgets::Echelle echelle = {});
    TouchesFonction(const TouchesFonction&) = delete;
    TouchesFonction& operator=(const TouchesFonction&) = delete;

    // Start-up steps, in the window's order.
    void creer_unite();          // degrees, shown in `unite_choisie`
    void creer_selecteur();      // `cadre_radio` and its two radio buttons
    void creer_touches();        // Ln, x², Sin, C, log, √, Cos, π
    void creer_bouton_hasard();  // `btn_hasard` with its tooltip

    // The keys' actions.
    void carre();
    void racine();
    void ln();
    void log10();
    void sinus();
    void cosinus();
    void inserer_pi();
    void hasard();

    // The angle unit of Sin and Cos, set by the radio buttons.
    calc::Unite unite() const { return unite_; }

    const std::string& btn_hasard() const { return btn_hasard_; }

private:
    void appliquer(calc::Fonction f);
    void ecrire(const calc::Sortie& sortie);
    void placer(const std::string& bouton, int row, int column, int pady);

    const tk::Interp& interp_;
    Ecran& ecran_;
    son::Sons& sons_;
    widgets::Echelle echelle_;
    calc::Unite unite_ = calc::Unite::degres;
    calc::HasardGmp hasard_;  // seeded unpredictably at the first roll
    std::string btn_hasard_;
};

}  // namespace app
