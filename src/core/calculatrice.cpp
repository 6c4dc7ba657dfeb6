#include "core/calculatrice.hpp"

#include <optional>
#include <string>

#include "calc/evaluer.hpp"
#include "calc/nombre.hpp"
#include "core/touches.hpp"

namespace noyau {

void Calculatrice::ajouter(std::string_view valeur) {
    // Only a one-character field can be the lone "0": a long field is not
    // read back on every key.
    if (champ_.longueur() == 1 && zero_seul(champ_.texte())) champ_.vider();
    champ_.inserer_fin(valeur);
}

void Calculatrice::remettre_chronometres() {
    remise_.reset_chrono();
    remise_.reset_minuteur();
}

void Calculatrice::effacer() {
    remettre_chronometres();
    champ_.vider();
}

void Calculatrice::reinitialiser() {
    remettre_chronometres();
    champ_.vider();
    champ_.inserer_fin("0");
    champ_.aspect_normal();
}

void Calculatrice::appuyer(std::string_view touche) {
    sons_.joue_son("clic");
    if (touche == "=")
        calculer();
    else
        ajouter(touche);
}

void Calculatrice::calculer() {
    std::optional<calc::Nombre> valeur = calc::evaluer(champ_.texte());
    if (!valeur) {
        effacer();
        sons_.joue_son("erreur");
        ajouter(TEXTE_ERREUR);
        return;
    }
    calc::Nombre arrondi = calc::arrondir(*valeur, DECIMALES);
    effacer();
    ajouter(calc::texte_nombre(arrondi));
}

void Calculatrice::clavier(std::string_view keysym, bool dans_le_champ) {
    std::optional<ActionClavier> action = action_clavier(keysym);
    if (!action) return;
    using G = ActionClavier::Genre;
    switch (action->genre) {
        case G::ajouter:
            if (!dans_le_champ) ajouter(action->texte);
            break;
        case G::egal:
            appuyer("=");
            break;
        case G::effacer_dernier:
            if (!dans_le_champ) champ_.supprimer_dernier();
            break;
        case G::reinitialiser:
            reinitialiser();
            break;
    }
}

void Calculatrice::ecrire(const calc::Sortie& sortie) {
    effacer();
    if (sortie.son_erreur) sons_.joue_son("erreur");
    ajouter(sortie.texte);
}

void Calculatrice::appliquer(calc::Fonction f) {
    std::string texte = champ_.texte();
    // Only Sin and Cos take an angle.
    const bool angle = f == calc::Fonction::sinus || f == calc::Fonction::cosinus;
    ecrire(calc::appliquer_fonction(f, texte, angle ? unite_ : calc::Unite::radians));
}

void Calculatrice::inserer_pi() {
    if (zero_seul(champ_.texte())) effacer();
    ajouter(calc::texte_pi());
}

void Calculatrice::hasard() { ecrire(calc::tirer_hasard(champ_.texte(), hasard_)); }

}  // namespace noyau
