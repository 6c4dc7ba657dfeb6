#include "widgets/bouton_degrade.hpp"

#include <cstdio>
#include <utility>

#include "widgets/focus.hpp"

namespace widgets {
namespace {

unsigned canal(unsigned haut, unsigned bas, int i) {
    // Exact product, floating division, fraction cut off.
    double v = static_cast<double>(haut) +
               static_cast<double>((static_cast<long>(bas) - static_cast<long>(haut)) * i) / BANDES;
    return static_cast<unsigned>(v);
}

}  // namespace

Rgb16 couleur_rgb(const tk::Interp& interp, const std::string& fenetre, std::string_view c) {
    auto l = interp.liste({"winfo", "rgb", fenetre, c});
    if (!l || l->size() != 3) return {};
    std::array<unsigned, 3> canaux{};
    for (size_t i = 0; i < 3; ++i) {
        auto v = (*l)[i].en_entier();
        if (!v || *v < 0 || *v > 0xffff) return {};
        canaux[i] = static_cast<unsigned>(*v);
    }
    return {canaux[0], canaux[1], canaux[2]};
}

std::string texte_couleur(Rgb16 c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", (c.r >> 8) & 0xffu, (c.g >> 8) & 0xffu, (c.b >> 8) & 0xffu);
    return buf;
}

std::array<std::string, BANDES> couleurs_bandes(Rgb16 haut, Rgb16 bas) {
    std::array<std::string, BANDES> bandes;
    for (int i = 0; i < BANDES; ++i)
        bandes[static_cast<size_t>(i)] =
            texte_couleur({canal(haut.r, bas.r, i), canal(haut.g, bas.g, i), canal(haut.b, bas.b, i)});
    return bandes;
}

std::string bouton_degrade(const tk::Interp& interp, const std::string& parent, std::string_view texte,
                           std::function<void()> commande, std::string_view c1, std::string_view c2,
                           std::string_view couleur_texte, const look::Police& police, Echelle echelle) {
    const int largeur = echelle.px(LARGEUR);
    const int hauteur = echelle.px(HAUTEUR);
    std::string canvas = interp.nouveau_chemin(parent, "bouton");
    interp.faire({"canvas", canvas, "-width", largeur, "-height", hauteur, "-highlightthickness", 0, "-bd", 0});
    auto bandes = couleurs_bandes(couleur_rgb(interp, parent, c2), couleur_rgb(interp, parent, c1));
    const double hauteur_bande = static_cast<double>(hauteur) / BANDES;
    for (int i = 0; i < BANDES; ++i) {
        int y = i * hauteur / BANDES;
        const std::string& c = bandes[static_cast<size_t>(i)];
        interp.faire({canvas, "create", "rectangle", 0, y, largeur, static_cast<double>(y) + hauteur_bande,
                      "-outline", c, "-fill", c});
    }
    // The focus ring: a band of the focus colour along the inside of the
    // edge, then a dark one inside it, over the stripes and under the
    // label, shown only while the button has the focus, so that nothing
    // moves and the button without it looks as it always did.
    const int anneau = echelle.px(EPAISSEUR_FOCUS);
    for (const auto& [d, couleur] : {std::pair{0, look::FOCUS}, std::pair{anneau, look::FOCUS_INTERIEUR}}) {
        const int l = largeur - d, h = hauteur - d;
        const int bords[4][4] = {{d, d, l, d + anneau},
                                 {d, h - anneau, l, h},
                                 {d, d + anneau, d + anneau, h - anneau},
                                 {l - anneau, d + anneau, l, h - anneau}};
        for (const auto& b : bords)
            interp.faire({canvas, "create", "rectangle", b[0], b[1], b[2], b[3], "-width", 0, "-fill", couleur,
                          "-state", "hidden", "-tags", TAG_ANNEAU});
    }
    // The label last, above the ring.
    interp.faire({canvas, "create", "text", largeur / 2, hauteur / 2, "-text", texte, "-fill", couleur_texte,
                  "-font", tk::police(police)});
    interp.faire({canvas, "configure", "-takefocus", 1});
    interp.faire({"bind", canvas, "<FocusIn>", tk::liste({canvas, "itemconfigure", TAG_ANNEAU, "-state", "normal"})});
    interp.faire({"bind", canvas, "<FocusOut>", tk::liste({canvas, "itemconfigure", TAG_ANNEAU, "-state", "hidden"})});
    // A click and Space on the focused button run the same command.
    std::string nom = interp.commande_de(canvas, [commande = std::move(commande)](const auto&) { commande(); });
    interp.faire({"bind", canvas, "<Button-1>", nom});
    interp.faire({"bind", canvas, "<KeyPress-space>", nom});
    return canvas;
}

}  // namespace widgets
