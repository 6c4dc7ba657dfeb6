/*
 * Carries out the calculator's actions on the display field, which it reaches through Champ,
 * RemiseTemps and Sons. Appends and deletions go through etat_du_champ and editer, so that decider
 * chooses the change and a refused edit plays the error sound. Whole-field writes go through
 * ecrire_seul, which always resets the stopwatch and countdown first. The angle unit and the
 * random generator live here and are handed to calc on each use.
 */
#include "core/calculatrice.hpp"

#include <optional>
#include <string>

#include "calc/evaluer.hpp"
#include "calc/nombre.hpp"
#include "core/touches.hpp"

namespace core {

// decider's append and last-character cases look only at the length and the lone-"0" flag, so no
// selection is reported.
EtatChamp Calculatrice::etat_du_champ() const {
    const long n = champ_.longueur();
    // Only a one-character field can be the lone "0": a long field is not
    // read back on every key. The program's writes go at the end, wherever
    // the user's cursor is.
    return {n, n == 1 && zero_seul(champ_.texte()), n, std::nullopt};
}

void Calculatrice::editer(const EtatChamp& etat, const Edition& edition) {
    // decider returns nothing only for text that admis refuses; the field then stays as it was.
    if (std::optional<Changement> c = decider(etat, edition))
        champ_.changer(*c);
    else
        sons_.joue_son("erreur");
}

void Calculatrice::ajouter(std::string_view valeur) { editer(etat_du_champ(), {Edition::Genre::ajout, valeur}); }

void Calculatrice::remettre_chronometres() {
    remise_.reset_chrono();
    remise_.reset_minuteur();
}

void Calculatrice::effacer() {
    remettre_chronometres();
    champ_.vider();
}

void Calculatrice::ecrire_seul(std::string_view texte, bool son_erreur) {
    remettre_chronometres();
    if (son_erreur) sons_.joue_son("erreur");
    champ_.remplacer(texte);
}

void Calculatrice::reinitialiser() {
    remettre_chronometres();
    champ_.ecrire(Champ::Aspect::normal, ZERO);
}

void Calculatrice::zero_de_depart() {
    const EtatChamp etat = etat_du_champ();
    // Goes through editer, not ecrire_seul, so loading does not reset a stopwatch or countdown.
    if (etat.longueur == 0) editer(etat, {Edition::Genre::ajout, ZERO});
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
        ecrire_seul(TEXTE_ERREUR, true);
        return;
    }
    // Goes through ecrire_seul, so a successful "=" also resets the stopwatch and countdown.
    ecrire_seul(calc::texte_nombre(calc::arrondir(*valeur, DECIMALES)));
}

void Calculatrice::clavier(std::string_view keysym, bool dans_le_champ) {
    std::optional<ActionClavier> action = action_clavier(keysym);
    if (!action) return;
    using G = ActionClavier::Genre;
    // Inside the field, the entry has already inserted or deleted the character, so ajouter and
    // effacer_dernier act only outside it. Return goes through appuyer, so it clicks like the "="
    // key.
    switch (action->genre) {
        case G::ajouter:
            if (!dans_le_champ) ajouter(action->texte);
            break;
        case G::egal:
            appuyer("=");
            break;
        case G::effacer_dernier:
            if (!dans_le_champ) editer(etat_du_champ(), {Edition::Genre::dernier});
            break;
        case G::reinitialiser:
            reinitialiser();
            break;
    }
}

void Calculatrice::ecrire(const calc::Sortie& sortie) {
    ecrire_seul(sortie.texte, sortie.son_erreur);
}

void Calculatrice::appliquer(calc::Fonction f) {
    // The unit counts for Sin and Cos only, which calc decides.
    ecrire(calc::appliquer_fonction(f, champ_.texte(), unite_));
}

void Calculatrice::inserer_pi() {
    const EtatChamp etat = etat_du_champ();
    // Replacing the lone "0" resets the timers through ecrire_seul; appending through editer
    // leaves them running.
    if (etat.zero_seul)
        ecrire_seul(calc::texte_pi());
    else
        editer(etat, {Edition::Genre::ajout, calc::texte_pi()});
}

void Calculatrice::hasard() { ecrire(calc::tirer_hasard(champ_.texte(), hasard_)); }

}  // namespace core
