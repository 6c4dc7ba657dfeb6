/*
 * Turns the desktop's density into one scale factor and builds controls at that scale.
 * densite_bureau reads the density, facteur_echelle rounds it, and echelle_bureau joins the two.
 * appliquer_echelle then makes Tk's point sizes follow the factor. construire measures a control's
 * 96-dpi size on a twin it destroys before building the real control. placer grids a control with
 * scaled padding, and marges gives a padding as one number or a pair.
 */
#include "widgets/echelle.hpp"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "tk/ressources_x.hpp"

namespace widgets {
namespace {

// Accepts only a positive finite number, with optional trailing blanks: "12.5 " gives 12.5, while
// "", "96abc" and "0" give nothing.
std::optional<double> nombre_positif(const std::string& texte) {
    const char* debut = texte.c_str();
    char* fin = nullptr;
    double v = std::strtod(debut, &fin);
    while (fin && (*fin == ' ' || *fin == '\t')) ++fin;
    if (fin == debut || !fin || *fin != '\0' || !std::isfinite(v) || v <= 0) return std::nullopt;
    return v;
}

}  // namespace

double facteur_echelle(double dpi) {
    if (!std::isfinite(dpi) || dpi <= 0) return 1.0;
    // Rounded to quarters: 144 dpi gives 144 / 96 * 4 = 6, so 1.5; 120 dpi gives 5, so 1.25; 80
    // dpi gives 3, so 0.75, which the next line raises to 1.
    double quarts = std::round(dpi / 96.0 * 4.0) / 4.0;
    if (quarts < 1.0) return 1.0;
    return quarts > ECHELLE_MAX ? ECHELLE_MAX : quarts;
}

double densite_bureau(const tk::Interp& interp) {
    if (auto xft = tk::ressource_x(interp, "Xft.dpi", "Xft.Dpi"))
        if (auto v = nombre_positif(*xft)) return *v;
    if (auto v = interp.reel({"winfo", "fpixels", ".", "1i"}))
        if (std::isfinite(*v) && *v > 0) return *v;
    return 96.0;
}

Echelle echelle_bureau(const tk::Interp& interp) { return Echelle{facteur_echelle(densite_bureau(interp))}; }

namespace {

struct Taille {
    int largeur = 0;
    int hauteur = 0;
};

Taille taille_demandee(const tk::Interp& interp, const std::string& chemin) {
    auto entier = [&](const char* quoi) {
        return static_cast<int>(interp.entier({"winfo", quoi, chemin}).value_or(0));
    };
    return {entier("reqwidth"), entier("reqheight")};
}

}  // namespace

Manque construire(const tk::Interp& interp, Echelle e, const std::string& chemin, const Fabrique& fabrique) {
    if (e.s == 1.0) {
        fabrique(chemin, e);
        return {};
    }
    // The twin is never placed, so it is never drawn; fonts in points take
    // their 96-dpi size while it lives.
    const std::string jumeau = ".jumeau_96dpi";
    interp.faire({"tk", "scaling", Echelle{}.tk_scaling()});
    fabrique(jumeau, Echelle{});
    Taille a_96 = taille_demandee(interp, jumeau);
    interp.faire({"destroy", jumeau});
    appliquer_echelle(interp, e);
    fabrique(chemin, e);
    Taille reelle = taille_demandee(interp, chemin);
    // A twin 100 wide at scale 1.5 should be 150; a real control 146 wide lacks 4, and a wider one
    // lacks 0.
    return {std::max(0, e.px(a_96.largeur) - reelle.largeur), std::max(0, e.px(a_96.hauteur) - reelle.hauteur)};
}

void placer(const tk::Interp& interp, const std::string& chemin, look::Place place, int padx, int pady, Echelle e) {
    interp.faire({"grid", chemin, "-row", place.rangee, "-column", place.colonne, "-padx", e.px(padx), "-pady",
                  e.px(pady)});
}

tk::Mot marges(int avant, int apres) {
    if (avant == apres) return tk::Mot(avant);
    return tk::Mot(tk::liste({std::to_string(avant), std::to_string(apres)}));
}

void appliquer_echelle(const tk::Interp& interp, Echelle e) {
    // Tk's named fonts (those of the question box among them) are given in
    // points and follow at once.
    tk::polices_selon_tk(interp);
    interp.faire({"tk", "scaling", e.tk_scaling()});
}

}  // namespace widgets
