#include "app/bouton_reveil.hpp"

#include "look/disposition.hpp"
#include "look/palette.hpp"
#include "look/polices.hpp"
#include "widgets/bouton_degrade.hpp"
#include "widgets/focus.hpp"
#include "widgets/tooltip.hpp"

namespace app {

bool question_oui_non(const tk::Interp& interp, const std::string& titre, const std::string& message,
                      acces::Modele* modele) {
    // The interface is French: so are the box's buttons, from Tk's own
    // French message catalogue.
    interp.faire({"::msgcat::mclocale", "fr"});
    // Tk builds the box in this window, with one button per answer named
    // after it, and waits there for the answer.
    if (modele) {
        const std::string boite = ".__tk__messagebox";
        modele->ouvrir_question({boite, titre, acces::texte_parle(message),
                                 {{boite + ".yes", acces::Role::bouton, "Oui", {}},
                                  {boite + ".no", acces::Role::bouton, "Non", {}}}});
    }
    tk::Resultat r = interp.appeler({"tk_messageBox", "-type", "yesno", "-icon", "question", "-title", titre,
                                     "-message", message});
    if (modele) modele->fermer_question();
    return r && *r == "yes";
}

void BoutonReveil::titre(const std::string& titre) {
    interp_.faire({"wm", "title", ".", titre});
    if (modele_) modele_->titre_change();
}

bool BoutonReveil::question(const std::string& titre, const std::string& message) {
    return question_ ? question_(titre, message) : question_oui_non(interp_, titre, message, modele_);
}

void BoutonReveil::creer_bouton_reveil() {
    btn_reveil_ = widgets::remplacer_controle(interp_, btn_reveil_.value_or(""), [this] {
        if (btn_reveil_) interp_.faire({"destroy", *btn_reveil_});
        const char* couleur = reveil_.couleur_bouton();
        std::string b = widgets::bouton_degrade(interp_, ".", reveil_.texte_bouton(), [this] { reveil_.reveil(); },
                                                couleur, couleur, look::TEXTE_BOUTON, look::POLICE_TEMPS,
                                                echelle_);
        widgets::placer(interp_, b, look::PLACE_REVEIL, look::PADX_TEMPS, look::PADY_TEMPS, echelle_);
        widgets::Tooltip::attacher(interp_, b, reveil_.infobulle(), echelle_);
        if (modele_) {
            // A toggle button, on while armed, which its description says.
            acces::Controle c{b, acces::Role::bascule, "Réveil " + std::string(reveil_.texte_bouton()),
                              acces::texte_parle(reveil_.infobulle())};
            c.coche = reveil_.reveil_actif();
            // The tooltip says the time only beside a word about the state
            // file or `at` ("Réveil à HH:MM (non enregistré)"): that word
            // follows.
            const std::string heure = timekeeping::texte_heure_reveil(reveil_.reveil_heure(), ':');
            const std::string a = "Réveil à " + heure;
            if (c.coche)
                c.description = "Réveil armé pour " + heure +
                                (c.description.starts_with(a) ? c.description.substr(a.size()) : std::string());
            else
                c.description += " : arme le réveil à l'heure écrite dans l'écran";
            modele_->declarer({look::PLACE_REVEIL.rangee, look::PLACE_REVEIL.colonne}, std::move(c),
                              [this] { reveil_.reveil(); });
        }
        return b;
    });
}

}  // namespace app
