// The function keys of rows 5 and 6 with the reset key "C", the angle-unit
// selector above the date line, and the die button: their controls and
// their bindings to the calculator's rules.
#pragma once

#include <string>

#include "acces/modele.hpp"
#include "calc/fonctions.hpp"
#include "core/calculatrice.hpp"
#include "tk/interp.hpp"
#include "widgets/echelle.hpp"

namespace app {

class TouchesFonction {
public:
    // The radio buttons' Tk variable, "Degrés" or "Radians": it only shows
    // the choice, which is `unite()`.
    static constexpr const char* UNITE = "unite_choisie";
    static constexpr const char* CADRE_RADIO = ".cadre_radio";

    // Each control is described in `modele`, when given, for screen readers.
    TouchesFonction(const tk::Interp& interp, core::Calculatrice& calculatrice, widgets::Echelle echelle = {},
                    acces::Modele* modele = nullptr);
    TouchesFonction(const TouchesFonction&) = delete;
    TouchesFonction& operator=(const TouchesFonction&) = delete;

    // Start-up steps, in the window's order.
    void creer_unite();          // the starting unit, shown in `unite_choisie`
    void creer_selecteur();      // `cadre_radio` and its two radio buttons
    void creer_touches();        // Ln, x², Sin, C, log, √, Cos, π
    void creer_bouton_hasard();  // `btn_hasard` with its tooltip

    // The angle unit of Sin and Cos, set by the radio buttons.
    calc::Unite unite() const { return calculatrice_.unite(); }

private:
    const tk::Interp& interp_;
    core::Calculatrice& calculatrice_;
    widgets::Echelle echelle_;
    acces::Modele* modele_;
    std::string btn_hasard_;
};

}  // namespace app
