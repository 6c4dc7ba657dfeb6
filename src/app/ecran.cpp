#include "app/ecran.hpp"

#include <optional>
#include <vector>

namespace app {

void Ecran::creer() {
    // The ring's colour without the focus stays Tk's own.
    widgets::Manque manque =
        widgets::construire(interp_, echelle_, CHEMIN, [this](const std::string& chemin, widgets::Echelle e) {
            interp_.faire({"entry", chemin, "-font", tk::police("DejaVu Sans", 16), "-justify", "right", "-bg",
                           "#DFFFE1", "-fg", "black", "-bd", e.px(4), "-relief", "sunken", "-highlightthickness",
                           e.px(EPAISSEUR_ANNEAU), "-highlightcolor", COULEUR_ANNEAU_FOCUS});
        });
    // What the field lacks at a larger scale goes inside its border; an odd
    // pixel goes to the right of it or below it.
    const int marge = echelle_.px(10);
    interp_.faire({"grid", CHEMIN, "-row", 0, "-column", 0, "-columnspan", 4, "-padx",
                   widgets::marges(marge, marge + manque.largeur % 2), "-pady",
                   widgets::marges(marge, marge + manque.hauteur % 2), "-ipadx", manque.largeur / 2, "-ipady",
                   manque.hauteur / 2});
    // Runs before the entry class's own paste, which then inserts at the cursor.
    interp_.faire({"bind", CHEMIN, "<<Paste>>", interp_.commande_de(CHEMIN, [this](const auto&) {
                       preparer_collage();
                   })});
}

void Ecran::ajouter(std::string_view valeur) {
    // Only a one-character field can be the lone "0": a long field is not
    // read back on every key.
    if (longueur() == 1 && texte() == "0") vider();
    inserer_fin(valeur);
}

void Ecran::remettre_chronometres() {
    remise_.reset_chrono();
    remise_.reset_minuteur();
}

void Ecran::effacer() {
    remettre_chronometres();
    vider();
}

void Ecran::reinitialiser() {
    remettre_chronometres();
    vider();
    inserer_fin("0");
    aspect_normal();
}

std::string Ecran::texte() const { return interp_.appeler({CHEMIN, "get"}).texte; }

void Ecran::remplacer(std::string_view texte) {
    vider();
    inserer_fin(texte);
}

void Ecran::inserer_debut(std::string_view texte) {
    interp_.faire({CHEMIN, "insert", 0, texte});
    montrer_fin();
}

void Ecran::inserer_fin(std::string_view texte) {
    interp_.faire({CHEMIN, "insert", "end", texte});
    montrer_fin();
}

void Ecran::vider() {
    interp_.faire({CHEMIN, "delete", 0, "end"});
    montrer_fin();
}

void Ecran::supprimer_dernier() {
    // On an empty field the index is 0 and nothing goes.
    long dernier = longueur() - 1;
    interp_.faire({CHEMIN, "delete", tk::Mot(tk::Objet::entier(dernier < 0 ? 0 : dernier)), "end"});
    retirer_moities_seules();
    montrer_fin();
}

void Ecran::retirer_moities_seules() {
    std::optional<tk::Objet> t = interp_.valeur({CHEMIN, "get"});
    if (!t) return;
    std::vector<long> seules = tk::moities_seules(*t);
    // From the end, so that the indexes still to come stay valid.
    for (auto i = seules.rbegin(); i != seules.rend(); ++i)
        interp_.faire({CHEMIN, "delete", tk::Mot(tk::Objet::entier(*i))});
}

void Ecran::preparer_collage() {
    tk::Resultat selection = interp_.appeler({CHEMIN, "selection", "present"});
    if (!selection || selection.texte != "1") return;
    // Nothing to paste: the selection stays, as the paste does nothing.
    if (!interp_.appeler({"clipboard", "get", "-displayof", CHEMIN, "-type", "UTF8_STRING"}) &&
        !interp_.appeler({"clipboard", "get", "-displayof", CHEMIN}))
        return;
    interp_.faire({CHEMIN, "icursor", "sel.first"});
    interp_.faire({CHEMIN, "delete", "sel.first", "sel.last"});
}

void Ecran::montrer_fin() { interp_.faire({CHEMIN, "xview", "moveto", 1.0}); }

long Ecran::longueur() const {
    tk::Resultat r = interp_.appeler({CHEMIN, "index", "end"});
    return r.ok ? std::stol(r.texte) : 0;
}

void Ecran::aspect(std::string_view justify, std::string_view bg, std::string_view fg) {
    if (bg.empty())
        interp_.faire({CHEMIN, "configure", "-justify", justify});
    else
        interp_.faire({CHEMIN, "configure", "-justify", justify, "-bg", bg, "-fg", fg});
    montrer_fin();
}

void Ecran::aspect_chrono() { aspect("center", {}, {}); }
void Ecran::aspect_alerte() { aspect("center", "#FF4444", "white"); }
void Ecran::aspect_normal() { aspect("right", "#DFFFE1", "black"); }

}  // namespace app
