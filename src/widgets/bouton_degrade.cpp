#include "widgets/bouton_degrade.hpp"

#include <cstdio>
#include <sstream>

namespace widgets {
namespace {

unsigned canal(unsigned haut, unsigned bas, int i) {
    // Exact product, floating division, fraction cut off, then 16 -> 8 bits.
    double v = static_cast<double>(haut) +
               static_cast<double>((static_cast<long>(bas) - static_cast<long>(haut)) * i) / BANDES;
    return (static_cast<unsigned>(v) >> 8) & 0xffu;
}

}  // namespace

Rgb16 couleur_rgb(const tk::Interp& interp, const std::string& fenetre, std::string_view c) {
    Rgb16 rgb;
    tk::Resultat r = interp.appeler({"winfo", "rgb", fenetre, c});
    if (r.ok) {
        std::istringstream in(r.texte);
        in >> rgb.r >> rgb.g >> rgb.b;
    }
    return rgb;
}

std::array<std::string, BANDES> couleurs_bandes(Rgb16 haut, Rgb16 bas) {
    std::array<std::string, BANDES> bandes;
    for (int i = 0; i < BANDES; ++i) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", canal(haut.r, bas.r, i), canal(haut.g, bas.g, i),
                      canal(haut.b, bas.b, i));
        bandes[static_cast<size_t>(i)] = buf;
    }
    return bandes;
}

std::string nouveau_chemin(const tk::Interp& interp, const std::string& parent, std::string_view prefixe) {
    std::string base = parent == "." ? "" : parent;
    return base + "." + std::string(prefixe) + std::to_string(interp.numero_neuf());
}

std::string bouton_degrade(const tk::Interp& interp, const std::string& parent, std::string_view texte,
                           std::function<void()> commande, std::string_view c1, std::string_view c2,
                           std::string_view couleur_texte, int taille, Echelle echelle) {
    const int largeur = echelle.px(LARGEUR);
    const int hauteur = echelle.px(HAUTEUR);
    std::string canvas = nouveau_chemin(interp, parent, "bouton");
    interp.faire({"canvas", canvas, "-width", largeur, "-height", hauteur, "-highlightthickness", 0, "-bd", 0});
    auto bandes = couleurs_bandes(couleur_rgb(interp, parent, c2), couleur_rgb(interp, parent, c1));
    const double hauteur_bande = static_cast<double>(hauteur) / BANDES;
    for (int i = 0; i < BANDES; ++i) {
        int y = i * hauteur / BANDES;
        const std::string& c = bandes[static_cast<size_t>(i)];
        interp.faire({canvas, "create", "rectangle", 0, y, largeur, static_cast<double>(y) + hauteur_bande,
                      "-outline", c, "-fill", c});
    }
    interp.faire({canvas, "create", "text", largeur / 2, hauteur / 2, "-text", texte, "-fill", couleur_texte,
                  "-font", tk::police("DejaVu Sans", taille)});
    std::string nom = interp.commande_de(canvas, [commande = std::move(commande)](const auto&) { commande(); });
    interp.faire({"bind", canvas, "<Button-1>", nom});
    return canvas;
}

}  // namespace widgets
