// The drawn push button used for every key: a 60 x 40 canvas painted with
// 30 stripes shading from a top colour towards a bottom colour, with a
// centred label, running its action at the press of mouse button 1, or of
// Space while it has the keyboard focus. Tab reaches it, and it then shows
// the window's focus ring.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "look/palette.hpp"
#include "look/polices.hpp"
#include "tk/interp.hpp"
#include "widgets/echelle.hpp"

namespace widgets {

struct Rgb16 {
    unsigned r = 0, g = 0, b = 0;  // 16-bit channels, as Tk's `winfo rgb` gives them
};

// Colour `c` as window `fenetre` shows it (Tk's `winfo rgb`); black when Tk
// does not know it.
Rgb16 couleur_rgb(const tk::Interp& interp, const std::string& fenetre, std::string_view c);
// "#rrggbb": the top 8 bits of each channel.
std::string texte_couleur(Rgb16 c);

// The size on a 96-dpi screen; `echelle` multiplies it.
inline constexpr int LARGEUR = 60;
inline constexpr int HAUTEUR = 40;
inline constexpr int BANDES = 30;
// The canvas items of the focus ring.
inline constexpr const char* TAG_ANNEAU = "anneau_focus";

// The stripe colours "#rrggbb", from the top (0) to the bottom (29).
std::array<std::string, BANDES> couleurs_bandes(Rgb16 haut, Rgb16 bas);

// Builds a gradient button as a child of `parent` and returns its canvas
// path, not yet placed. `c1` is the bottom colour, `c2` the top colour. The
// action is released when the canvas is destroyed, and it may destroy the
// very button that runs it. Its label is drawn in `police`; its size and its
// stripes follow `echelle`.
std::string bouton_degrade(const tk::Interp& interp, const std::string& parent, std::string_view texte,
                           std::function<void()> commande, std::string_view c1, std::string_view c2,
                           std::string_view couleur_texte = look::TEXTE_BOUTON,
                           const look::Police& police = look::POLICE_TOUCHE, Echelle echelle = {});

}  // namespace widgets
