// The round indicator of a radio button, drawn at the window's scale. On
// X11, Tk draws its own indicator at one size whatever the size of the
// fonts, so on a denser screen it would stay at its 96-dpi size beside a
// label twice as large. At a scale above 1 the button shows instead two
// images of the same indicator made at the scale: a ring shaded as Tk
// shades it (its upper left half in the dark shadow of the background, its
// lower right half in the light one), the select colour inside it and, on
// the chosen button, a dot in the label's colour.
#pragma once

#include <string>
#include <vector>

#include "tk/interp.hpp"
#include "widgets/bouton_degrade.hpp"
#include "widgets/echelle.hpp"

namespace widgets {

// Tk's indicator on a 96-dpi screen: a ring 10 pixels across and 1 pixel
// wide, round a dot 4 pixels across, in a square of 12 pixels.
inline constexpr double DIAMETRE_ANNEAU_RADIO = 10;
inline constexpr double DIAMETRE_POINT_RADIO = 4;
inline constexpr int COTE_INDICATEUR_RADIO = 12;

// The dark and the light shadow that Tk gives a 3-D border of background
// `fond` on a colour display.
struct Ombres {
    Rgb16 sombre, claire;
};
Ombres ombres_tk(Rgb16 fond);

struct TeintesIndicateur {
    Rgb16 fond;       // round the ring: the button's background
    Rgb16 interieur;  // inside the ring: the button's select colour
    Rgb16 point;      // the chosen button's dot: its label's colour
    Ombres ombres;    // the ring
};

// The indicator at scale `s`, centred in an image of `largeur` x `hauteur`
// pixels, with or without its dot: the image's rows from the top, each
// from the left. Its edges are smoothed: a pixel that the ring covers in
// part mixes the colours it covers.
std::vector<std::vector<Rgb16>> pixels_indicateur(int largeur, int hauteur, double s, bool choisi,
                                                  const TeintesIndicateur& t);

// At a scale above 1, gives radio button `chemin`, already built with Tk's
// own indicator, the indicator drawn at the scale in the same room, so that
// its label and its size stay where Tk put them. Does nothing at scale 1
// on Tk 8.6, where Tk's own indicator has the right size; Tk 9.0's own,
// larger and of another design, is replaced at every scale. The two images are opaque,
// over the button's background, and live as long as the interpreter.
void indicateur_a_l_echelle(const tk::Interp& interp, const std::string& chemin, Echelle e);

}  // namespace widgets
