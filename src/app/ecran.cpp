#include "app/ecran.hpp"

namespace app {

void Ecran::creer() {
    widgets::Manque manque =
        widgets::construire(interp_, echelle_, CHEMIN, [this](const std::string& chemin, widgets::Echelle e) {
            interp_.faire({"entry", chemin, "-font", tk::police("DejaVu Sans", 16), "-justify", "right", "-bg",
                           "#DFFFE1", "-fg", "black", "-bd", e.px(4), "-highlightthickness", e.px(1), "-relief",
                           "sunken"});
        });
    // What the field lacks at a larger scale goes inside its border; an odd
    // pixel goes to the right of it or below it.
    const int marge = echelle_.px(10);
    interp_.faire({"grid", CHEMIN, "-row", 0, "-column", 0, "-columnspan", 4, "-padx",
                   widgets::marges(marge, marge + manque.largeur % 2), "-pady",
                   widgets::marges(marge, marge + manque.hauteur % 2), "-ipadx", manque.largeur / 2, "-ipady",
                   manque.hauteur / 2});
}

void Ecran::ajouter(std::string_view valeur) {
    // Only a one-character field can be the lone "0": a long field is not
    // read back on every key.
    if (longueur() == 1 && texte() == "0") vider();
    inserer_fin(valeur);
}

void Ecran::remettre_chronometres() {
    if (reset_chrono) reset_chrono();
    if (reset_minuteur) reset_minuteur();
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

void Ecran::inserer_debut(std::string_view texte) { interp_.faire({CHEMIN, "insert", 0, texte}); }
void Ecran::inserer_fin(std::string_view texte) { interp_.faire({CHEMIN, "insert", "end", texte}); }
void Ecran::vider() { interp_.faire({CHEMIN, "delete", 0, "end"}); }
void Ecran::supprimer_depuis(long index) {
    interp_.faire({CHEMIN, "delete", tk::Mot(tk::Objet::entier(index < 0 ? 0 : index)), "end"});
}

long Ecran::longueur() const {
    tk::Resultat r = interp_.appeler({CHEMIN, "index", "end"});
    return r.ok ? std::stol(r.texte) : 0;
}

void Ecran::aspect(std::string_view justify, std::string_view bg, std::string_view fg) {
    if (bg.empty())
        interp_.faire({CHEMIN, "configure", "-justify", justify});
    else
        interp_.faire({CHEMIN, "configure", "-justify", justify, "-bg", bg, "-fg", fg});
}

void Ecran::aspect_chrono() { aspect("center", {}, {}); }
void Ecran::aspect_alerte() { aspect("center", "#FF4444", "white"); }
void Ecran::aspect_normal() { aspect("right", "#DFFFE1", "black"); }

}  // namespace app
