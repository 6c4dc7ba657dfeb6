#include "app/touches_fonction.hpp"

#include <functional>

#include "widgets/bouton_degrade.hpp"
#include "widgets/focus.hpp"
#include "widgets/indicateur_radio.hpp"
#include "widgets/tooltip.hpp"

namespace app {
namespace {

constexpr const char* DEGRES = "Degrés";
constexpr const char* RADIANS = "Radians";
using namespace apparence;  // the palette's colours

constexpr const char* TEXTE_HASARD = " Hasard  \n 6 par défaut ";

}  // namespace

TouchesFonction::TouchesFonction(const tk::Interp& interp, Ecran& ecran, son::Sons& sons, widgets::Echelle echelle)
    : interp_(interp), ecran_(ecran), sons_(sons), echelle_(echelle) {}

void TouchesFonction::creer_unite() {
    unite_ = calc::Unite::degres;
    interp_.faire({"set", std::string("::") + UNITE, DEGRES});
}

void TouchesFonction::creer_selecteur() {
    interp_.faire({"frame", CADRE_RADIO, "-bg", FOND});
    struct Choix {
        const char* nom;
        const char* valeur;
        calc::Unite unite;
    };
    const Choix choix[] = {{"degres", DEGRES, calc::Unite::degres}, {"radians", RADIANS, calc::Unite::radians}};
    // Tab reaches both buttons: the focus ring takes the place of their
    // 1-pixel padding, in the window's colour while they lack the focus, so
    // that they keep their size and their looks.
    auto radio = [this](const Choix& c) {
        return [this, valeur = c.valeur](const std::string& chemin, widgets::Echelle e) {
            const int anneau = e.px(widgets::EPAISSEUR_FOCUS);
            interp_.faire({"radiobutton", chemin, "-text", valeur, "-value", valeur, "-variable", UNITE, "-bg", FOND,
                           "-fg", TEXTE_BOUTON, "-selectcolor", FOND, "-activebackground", FOND,
                           "-activeforeground", TEXTE_BOUTON, "-font", tk::police("Arial", 10), "-borderwidth", 0, "-highlightthickness",
                           anneau, "-highlightbackground", FOND, "-highlightcolor", FOCUS, "-padx",
                           e.px(1) - anneau, "-pady", e.px(1) - anneau});
        };
    };
    // Both are one line of the same font: the first tells what the row
    // lacks at a larger scale, shared above and below it.
    int manque = -1;
    for (const Choix& c : choix) {
        std::string bouton = std::string(CADRE_RADIO) + "." + c.nom;
        if (manque < 0)
            manque = widgets::construire(interp_, echelle_, bouton, radio(c)).hauteur;
        else
            radio(c)(bouton, echelle_);
        widgets::indicateur_a_l_echelle(interp_, bouton, echelle_);
        // A press sets the unit; the variable only shows it.
        interp_.faire({bouton, "configure", "-command",
                       interp_.commande_de(bouton, [this, u = c.unite](const auto&) { unite_ = u; })});
        interp_.faire({"pack", bouton, "-side", "left", "-padx", echelle_.px(ECART_UNITE)});
    }
    const int marge = echelle_.px(MARGE_UNITE);
    interp_.faire({"grid", CADRE_RADIO, "-row", RANGEE_UNITE, "-column", 0, "-columnspan", COLONNES, "-padx", 0, "-pady",
                   widgets::marges(marge + manque / 2, marge + manque - manque / 2)});
}

void TouchesFonction::placer(const std::string& bouton, int row, int column, int pady) {
    interp_.faire({"grid", bouton, "-row", row, "-column", column, "-padx", echelle_.px(PADX_FONCTION),
                   "-pady", echelle_.px(pady)});
}

void TouchesFonction::creer_touches() {
    struct Touche {
        const char* texte;
        std::function<void()> action;
        const char* c1;
        const char* c2;
    };
    // Reading order, four to a row from row 5.
    const Touche touches[] = {
        {"Ln", [this] { ln(); }, BLEU_BAS, BLEU_HAUT},
        {"x²", [this] { carre(); }, BLEU_BAS, BLEU_HAUT},
        {"Sin", [this] { sinus(); }, BLEU_BAS, BLEU_HAUT},
        {"C", [this] { ecran_.reinitialiser(); }, ROUGE_BAS, ROUGE_HAUT},
        {"log", [this] { log10(); }, BLEU_BAS, BLEU_HAUT},
        {"√", [this] { racine(); }, BLEU_BAS, BLEU_HAUT},
        {"Cos", [this] { cosinus(); }, BLEU_BAS, BLEU_HAUT},
        {"π", [this] { inserer_pi(); }, OCRE_BAS, OCRE_HAUT},
    };
    int i = 0;
    for (const auto& t : touches) {
        std::string bouton = widgets::bouton_degrade(interp_, ".", t.texte, t.action, t.c1, t.c2, TEXTE_BOUTON, 16, echelle_);
        placer(bouton, PREMIERE_RANGEE_FONCTIONS + i / COLONNES, i % COLONNES, PADY_FONCTION);
        ++i;
    }
}

void TouchesFonction::creer_bouton_hasard() {
    btn_hasard_ =
        widgets::bouton_degrade(interp_, ".", "♣", [this] { hasard(); }, OCRE_BAS, CORAIL_HAUT, TEXTE_BOUTON, 16, echelle_);
    placer(btn_hasard_, PLACE_HASARD.rangee, PLACE_HASARD.colonne, PADY_TEMPS);
    widgets::Tooltip::attacher(interp_, btn_hasard_, TEXTE_HASARD, echelle_);
}

void TouchesFonction::ecrire(const calc::Sortie& sortie) {
    ecran_.effacer();
    if (sortie.son_erreur) sons_.joue_son("erreur");
    ecran_.ajouter(sortie.texte);
}

void TouchesFonction::appliquer(calc::Fonction f) {
    std::string texte = ecran_.texte();
    // Only Sin and Cos take an angle.
    const bool angle = f == calc::Fonction::sinus || f == calc::Fonction::cosinus;
    ecrire(calc::appliquer_fonction(f, texte, angle ? unite_ : calc::Unite::radians));
}

void TouchesFonction::carre() { appliquer(calc::Fonction::carre); }
void TouchesFonction::racine() { appliquer(calc::Fonction::racine); }
void TouchesFonction::ln() { appliquer(calc::Fonction::ln); }
void TouchesFonction::log10() { appliquer(calc::Fonction::log10); }
void TouchesFonction::sinus() { appliquer(calc::Fonction::sinus); }
void TouchesFonction::cosinus() { appliquer(calc::Fonction::cosinus); }

void TouchesFonction::inserer_pi() {
    // Only a lone "0" is cleared; any other text gets pi appended, and a
    // running stopwatch or countdown goes on.
    if (ecran_.texte() == "0") ecran_.effacer();
    ecran_.ajouter(calc::texte_pi());
}

void TouchesFonction::hasard() {
    // The number is drawn before the field is cleared.
    ecrire(calc::tirer_hasard(ecran_.texte(), hasard_));
}

}  // namespace app
