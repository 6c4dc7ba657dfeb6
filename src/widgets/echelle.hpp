// The window's scale. Its sizes in pixels are those of a 96-dpi screen; on
// a denser desktop every one of them is multiplied by one factor, and the
// fonts follow the same factor, so that the window grows as one piece.
#pragma once

#include <cmath>

#include "tk/interp.hpp"

namespace widgets {

// The factor for a desktop density in dots per inch: density / 96, rounded
// to the nearest quarter, never below 1 (nor above ECHELLE_MAX). A density
// that is not a positive number gives 1.
double facteur_echelle(double dpi);
inline constexpr double ECHELLE_MAX = 8.0;

struct Echelle {
    double s = 1.0;

    // A size of `pixels` on a 96-dpi screen, at this scale, rounded once.
    int px(double pixels) const { return static_cast<int>(std::lround(pixels * s)); }
    // Tk's scaling (pixels per point) that draws a point as on a 96-dpi
    // screen at this scale.
    double tk_scaling() const { return s * 96.0 / 72.0; }
};

// The density the desktop asks for: the X resource Xft.dpi when it holds a
// positive number, else the density the X server reports for the screen.
double densite_bureau(const tk::Interp& interp);

// The scale for the desktop's density, read before anything is drawn.
Echelle echelle_bureau(const tk::Interp& interp);

// Sets Tk's scaling for `e`, whatever the server reports: fonts given in
// points (and Tk's own named fonts) then grow by the same factor as the
// sizes in pixels.
void appliquer_echelle(const tk::Interp& interp, Echelle e);

}  // namespace widgets
