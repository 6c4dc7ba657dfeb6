#include "app/clavier.hpp"

#include <string>

#include "calc/evaluer.hpp"
#include "calc/nombre.hpp"
#include "widgets/bouton_degrade.hpp"

namespace app {
namespace {

// Every failed calculation shows this one text, whatever its cause.
constexpr std::string_view TEXTE_ERREUR = "E : Division par 0";
constexpr int DECIMALES = 4;

struct Correspondance {
    std::string_view keysym;
    ActionClavier action;
};

using G = ActionClavier::Genre;

// The keypad digits "KP_0".."KP_9" are handled apart.
constexpr Correspondance CORRESPONDANCES[] = {
    {"KP_Add", {G::ajouter, "+"}},        {"plus", {G::ajouter, "+"}},
    {"KP_Subtract", {G::ajouter, "-"}},   {"minus", {G::ajouter, "-"}},
    {"KP_Multiply", {G::ajouter, "*"}},   {"asterisk", {G::ajouter, "*"}},
    {"KP_Divide", {G::ajouter, "/"}},     {"slash", {G::ajouter, "/"}},
    {"KP_Decimal", {G::ajouter, "."}},    {"period", {G::ajouter, "."}},
    {"Return", {G::egal, {}}},            {"KP_Enter", {G::egal, {}}},
    {"BackSpace", {G::effacer_dernier, {}}},
    {"Delete", {G::reinitialiser, {}}},   {"Escape", {G::reinitialiser, {}}},
};

}  // namespace

CouleursTouche couleurs_touche(std::string_view touche) {
    if (touche == "/" || touche == "*" || touche == "-" || touche == "+") return {apparence::OPERATEUR_BAS, apparence::OPERATEUR_HAUT};
    if (touche == "=") return {apparence::EGAL, apparence::EGAL};
    return {apparence::CHIFFRE_BAS, apparence::CHIFFRE_HAUT};
}

std::optional<ActionClavier> action_clavier(std::string_view keysym) {
    if (keysym.size() == 4 && keysym.starts_with("KP_") && keysym[3] >= '0' && keysym[3] <= '9')
        return ActionClavier{G::ajouter, keysym.substr(3)};
    for (const auto& c : CORRESPONDANCES)
        if (c.keysym == keysym) return c.action;
    return std::nullopt;
}

void Clavier::creer_pave() {
    int rangee = PREMIERE_RANGEE_PAVE;
    int colonne = 0;
    for (std::string_view touche : boutons) {
        CouleursTouche c = couleurs_touche(touche);
        std::string b = widgets::bouton_degrade(
            interp_, ".", touche, [this, touche] { appuyer(touche); }, c.c1, c.c2, apparence::TEXTE_BOUTON, 16, echelle_);
        interp_.faire({"grid", b, "-row", rangee, "-column", colonne, "-padx", echelle_.px(apparence::PADX_PAVE),
                       "-pady", echelle_.px(apparence::PADY_PAVE)});
        if (++colonne >= apparence::COLONNES) {
            colonne = 0;
            ++rangee;
        }
    }
}

void Clavier::lier_clavier() {
    std::string nom = interp_.commande_de(".", [this](const std::vector<std::string>& args) {
        if (args.size() == 2) clavier(args[0], args[1]);
    });
    // Only our own command name and Tk's %K and %W go into the script.
    interp_.faire({"bind", ".", "<Key>", nom + " %K %W"});
}

void Clavier::appuyer(std::string_view touche) {
    sons_.joue_son("clic");
    if (touche == "=")
        calculer();
    else
        ecran_.ajouter(touche);
}

void Clavier::calculer() {
    std::optional<calc::Nombre> valeur = calc::evaluer(ecran_.texte());
    if (!valeur) {
        ecran_.effacer();
        sons_.joue_son("erreur");
        ecran_.ajouter(TEXTE_ERREUR);
        return;
    }
    calc::Nombre arrondi = calc::arrondir(*valeur, DECIMALES);
    ecran_.effacer();
    ecran_.ajouter(calc::texte_nombre(arrondi));
}

void Clavier::clavier(std::string_view keysym, std::string_view fenetre) {
    std::optional<ActionClavier> action = action_clavier(keysym);
    if (!action) return;
    const bool dans_le_champ = fenetre == Ecran::CHEMIN;
    switch (action->genre) {
        case G::ajouter:
            if (!dans_le_champ) ecran_.ajouter(action->texte);
            break;
        case G::egal:
            appuyer("=");
            break;
        case G::effacer_dernier:
            if (!dans_le_champ) ecran_.supprimer_dernier();
            break;
        case G::reinitialiser:
            ecran_.reinitialiser();
            break;
    }
}

}  // namespace app
