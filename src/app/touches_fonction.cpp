#include "app/touches_fonction.hpp"

#include <functional>

#include "core/touches.hpp"
#include "look/disposition.hpp"
#include "look/palette.hpp"
#include "look/polices.hpp"
#include "widgets/bouton_degrade.hpp"
#include "widgets/focus.hpp"
#include "widgets/indicateur_radio.hpp"
#include "widgets/tooltip.hpp"

namespace app {
namespace {

constexpr const char* DEGRES = "Degrés";
constexpr const char* RADIANS = "Radians";
// The radio button's text and value for a unit.
constexpr const char* nom_unite(calc::Unite u) { return u == calc::Unite::degres ? DEGRES : RADIANS; }
using namespace look;  // the palette's colours, the fonts and the layout table

constexpr const char* TEXTE_HASARD = " Hasard  \n 6 par défaut ";

}  // namespace

TouchesFonction::TouchesFonction(const tk::Interp& interp, core::Calculatrice& calculatrice,
                                 widgets::Echelle echelle, acces::Modele* modele)
    : interp_(interp), calculatrice_(calculatrice), echelle_(echelle), modele_(modele) {}

void TouchesFonction::creer_unite() {
    calculatrice_.choisir_unite(core::UNITE_DEPART);
    interp_.faire({"set", std::string("::") + UNITE, nom_unite(core::UNITE_DEPART)});
}

void TouchesFonction::creer_selecteur() {
    interp_.faire({"frame", CADRE_RADIO, "-bg", FOND});
    struct Choix {
        const char* nom;
        const char* valeur;
        calc::Unite unite;
    };
    const Choix choix[] = {{"degres", nom_unite(calc::Unite::degres), calc::Unite::degres},
                           {"radians", nom_unite(calc::Unite::radians), calc::Unite::radians}};
    // Tab reaches both buttons: the focus ring takes the place of their
    // 1-pixel padding, in the window's colour while they lack the focus, so
    // that they keep their size and their looks.
    auto radio = [this](const Choix& c) {
        return [this, valeur = c.valeur](const std::string& chemin, widgets::Echelle e) {
            const int anneau = e.px(widgets::EPAISSEUR_FOCUS);
            interp_.faire({"radiobutton", chemin, "-text", valeur, "-value", valeur, "-variable", UNITE, "-bg", FOND,
                           "-fg", TEXTE_BOUTON, "-selectcolor", FOND, "-activebackground", FOND,
                           "-activeforeground", TEXTE_BOUTON, "-font", tk::police(POLICE_UNITE), "-borderwidth", 0, "-highlightthickness",
                           anneau, "-highlightbackground", FOND, "-highlightcolor", FOCUS, "-padx",
                           e.px(MARGE_TEXTE) - anneau, "-pady", e.px(MARGE_TEXTE) - anneau});
        };
    };
    // Both are one line of the same font: the first tells what the row
    // lacks at a larger scale, shared above and below it.
    int manque = -1;
    int rang = 0;
    for (const Choix& c : choix) {
        std::string bouton = std::string(CADRE_RADIO) + "." + c.nom;
        if (manque < 0)
            manque = widgets::construire(interp_, echelle_, bouton, radio(c)).hauteur;
        else
            radio(c)(bouton, echelle_);
        widgets::indicateur_a_l_echelle(interp_, bouton, echelle_);
        // A press sets the unit; the variable only shows it.
        interp_.faire({bouton, "configure", "-command",
                       interp_.commande_de(bouton, [this, u = c.unite](const auto&) { calculatrice_.choisir_unite(u); })});
        interp_.faire({"pack", bouton, "-side", "left", "-padx", echelle_.px(ECART_UNITE)});
        if (modele_) {
            acces::Controle controle{bouton, acces::Role::radio, c.valeur};
            controle.groupe = UNITE;
            modele_->declarer({RANGEE_UNITE, PREMIERE_COLONNE, rang++}, std::move(controle),
                              [this, bouton] { interp_.faire({bouton, "invoke"}); });
        }
    }
    // The arrow keys move the choice within the group, as they do in other
    // toolkits: the other button takes the focus and is chosen.
    const std::string boutons[] = {std::string(CADRE_RADIO) + "." + choix[0].nom,
                                   std::string(CADRE_RADIO) + "." + choix[1].nom};
    for (int k = 0; k < 2; ++k) {
        const std::string autre = boutons[1 - k];
        const std::string choisir = interp_.commande_de(boutons[k], [this, autre](const auto&) {
            interp_.faire({"focus", autre});
            interp_.faire({autre, "invoke"});
        });
        for (const char* fleche : {"<Left>", "<Right>", "<Up>", "<Down>"})
            interp_.faire({"bind", boutons[k], fleche, choisir});
    }
    const int marge = echelle_.px(MARGE_UNITE);
    interp_.faire({"grid", CADRE_RADIO, "-row", RANGEE_UNITE, "-column", PREMIERE_COLONNE, "-columnspan", COLONNES, "-padx",
                   PADX_PLEINE_LARGEUR, "-pady",
                   widgets::marges(marge + manque / 2, marge + manque - manque / 2)});
}

void TouchesFonction::creer_touches() {
    struct Touche {
        const char* texte;
        const char* sens;  // what it means, in words
        std::function<void()> action;
        const char* c1;
        const char* c2;
    };
    // Reading order, four to a row from row 5.
    using F = calc::Fonction;
    auto fonction = [this](F f) { return [this, f] { calculatrice_.appliquer(f); }; };
    const Touche touches[] = {
        {"Ln", "Logarithme népérien", fonction(F::ln), BLEU_BAS, BLEU_HAUT},
        {"x²", "Carré", fonction(F::carre), BLEU_BAS, BLEU_HAUT},
        {"Sin", "Sinus", fonction(F::sinus), BLEU_BAS, BLEU_HAUT},
        {"C", "Effacer", [this] { calculatrice_.reinitialiser(); }, ROUGE_BAS, ROUGE_HAUT},
        {"log", "Logarithme décimal", fonction(F::log10), BLEU_BAS, BLEU_HAUT},
        {"√", "Racine carrée", fonction(F::racine), BLEU_BAS, BLEU_HAUT},
        {"Cos", "Cosinus", fonction(F::cosinus), BLEU_BAS, BLEU_HAUT},
        {"π", "Pi", [this] { calculatrice_.inserer_pi(); }, OCRE_BAS, OCRE_HAUT},
    };
    int i = 0;
    for (const auto& t : touches) {
        std::string bouton = widgets::bouton_degrade(interp_, ".", t.texte, t.action, t.c1, t.c2, TEXTE_BOUTON, POLICE_TOUCHE, echelle_);
        widgets::placer(interp_, bouton, {PREMIERE_RANGEE_FONCTIONS + i / COLONNES, i % COLONNES}, PADX_FONCTION,
                        PADY_FONCTION, echelle_);
        if (modele_) {
            acces::Controle controle{bouton, acces::Role::bouton, t.texte, t.sens};
            controle.raccourci = core::raccourci(t.texte);
            modele_->declarer({PREMIERE_RANGEE_FONCTIONS + i / COLONNES, i % COLONNES}, std::move(controle),
                              t.action);
        }
        ++i;
    }
}

void TouchesFonction::creer_bouton_hasard() {
    auto hasard = [this] { calculatrice_.hasard(); };
    btn_hasard_ =
        widgets::bouton_degrade(interp_, ".", "♣", hasard, OCRE_BAS, CORAIL_HAUT, TEXTE_BOUTON, POLICE_TOUCHE, echelle_);
    widgets::placer(interp_, btn_hasard_, PLACE_HASARD, PADX_FONCTION, PADY_TEMPS, echelle_);
    widgets::Tooltip::attacher(interp_, btn_hasard_, TEXTE_HASARD, echelle_);
    // The die's club is no word: it is called by its tooltip's title.
    if (modele_)
        modele_->declarer({PLACE_HASARD.rangee, PLACE_HASARD.colonne},
                          {btn_hasard_, acces::Role::bouton, "Hasard",
                           acces::texte_parle(TEXTE_HASARD) + " : un nombre entier au hasard, de 1 au nombre affiché"},
                          hasard);
}

}  // namespace app
