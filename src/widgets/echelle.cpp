#include "widgets/echelle.hpp"

#include <cstdlib>
#include <optional>
#include <string>

#include "tk/ressources_x.hpp"

namespace widgets {
namespace {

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
    double quarts = std::round(dpi / 96.0 * 4.0) / 4.0;
    if (quarts < 1.0) return 1.0;
    return quarts > ECHELLE_MAX ? ECHELLE_MAX : quarts;
}

double densite_bureau(const tk::Interp& interp) {
    if (auto xft = tk::ressource_x(interp, "Xft.dpi", "Xft.Dpi"))
        if (auto v = nombre_positif(*xft)) return *v;
    tk::Resultat r = interp.appeler({"winfo", "fpixels", ".", "1i"});
    if (r.ok)
        if (auto v = nombre_positif(r.texte)) return *v;
    return 96.0;
}

Echelle echelle_bureau(const tk::Interp& interp) { return Echelle{facteur_echelle(densite_bureau(interp))}; }

void appliquer_echelle(const tk::Interp& interp, Echelle e) {
    // Tk's named fonts (those of the question box among them) are given in
    // points and follow at once.
    interp.faire({"tk", "scaling", e.tk_scaling()});
}

}  // namespace widgets
