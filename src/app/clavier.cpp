/*
 * Builds the keypad from `core::boutons`, colouring each key and naming it in words for screen
 * readers, and binds every key press in the main window. A click, the model's action and a key
 * press all end in the calculator: a click through `appuyer`, a key press through `clavier` with
 * its keysym name.
 */
#include "app/clavier.hpp"

#include <string>

#include "app/ecran.hpp"
#include "look/polices.hpp"
#include "tk/keysym.hpp"
#include "widgets/bouton_degrade.hpp"

namespace app {

CouleursTouche couleurs_touche(std::string_view touche) {
    // The four operators share one colour pair, "=" uses one colour for both ends, and every other
    // key, digits and ".", the digit pair.
    if (touche == "/" || touche == "*" || touche == "-" || touche == "+") return {look::OPERATEUR_BAS, look::OPERATEUR_HAUT};
    if (touche == "=") return {look::EGAL, look::EGAL};
    return {look::CHIFFRE_BAS, look::CHIFFRE_HAUT};
}

std::string_view sens_touche(std::string_view touche) {
    static constexpr std::string_view CHIFFRES[] = {"Zéro", "Un",  "Deux", "Trois", "Quatre",
                                                    "Cinq", "Six", "Sept", "Huit",  "Neuf"};
    // A lone digit indexes the table by its distance from '0': "7" gives CHIFFRES[7], "Sept".
    if (touche.size() == 1 && touche[0] >= '0' && touche[0] <= '9') return CHIFFRES[touche[0] - '0'];
    if (touche == "+") return "Plus";
    if (touche == "-") return "Moins";
    if (touche == "*") return "Multiplier";
    if (touche == "/") return "Diviser";
    if (touche == "=") return "Égal";
    if (touche == ".") return "Virgule décimale";
    // Any key not listed gets an empty description.
    return {};
}

void Clavier::creer_pave() {
    int rangee = PREMIERE_RANGEE_PAVE;
    int colonne = 0;
    for (std::string_view touche : core::boutons) {
        CouleursTouche c = couleurs_touche(touche);
        // One lambda serves both the button's click and the model's action, so both call `appuyer`
        // with the same key.
        auto appui = [this, touche] { calculatrice_.appuyer(touche); };
        std::string b = widgets::bouton_degrade(interp_, ".", touche, appui, c.c1, c.c2, look::TEXTE_BOUTON,
                                                look::POLICE_TOUCHE, echelle_);
        if (modele_) {
            acces::Controle controle{b, acces::Role::bouton, std::string(touche), std::string(sens_touche(touche))};
            controle.raccourci = core::raccourci(touche);
            modele_->declarer({rangee, colonne}, std::move(controle), appui);
        }
        widgets::placer(interp_, b, {rangee, colonne}, look::PADX_PAVE, look::PADY_PAVE, echelle_);
        // Keys fill a row left to right; with four columns, the fifth key goes to row 9, column 0,
        // so sixteen keys end in row 11.
        if (++colonne >= look::COLONNES) {
            colonne = 0;
            ++rangee;
        }
    }
}

void Clavier::lier_clavier() {
    std::string nom = interp_.commande_de(".", [this](const std::vector<std::string>& args) {
        // Anything but exactly two arguments is ignored; the second, Tk's %W, equals the field's
        // path only when the display field had the keyboard.
        if (args.size() == 2) calculatrice_.clavier(tk::nom_keysym(args[0]), args[1] == Ecran::CHEMIN);
    });
    // Only our own command name and Tk's %N and %W go into the script: the
    // keysym's number, named as X names it (Tk 9.0's %K says "+", not "plus").
    interp_.faire({"bind", ".", "<Key>", nom + " %N %W"});
}

}  // namespace app
