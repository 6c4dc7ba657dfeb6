// The window's scale. Its sizes in pixels are those of a 96-dpi screen; on
// a denser desktop every one of them is multiplied by one factor, and the
// fonts follow the same factor, so that the window grows as one piece.
#pragma once

#include <cmath>
#include <functional>
#include <string>

#include "look/disposition.hpp"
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

// What a control lacks, in pixels, to be exactly its scale times its size
// on a 96-dpi screen. Font metrics are whole pixels and a few of Tk's inner
// paddings are fixed, so text controls grow a little less than their font.
struct Manque {
    int largeur = 0;
    int hauteur = 0;
};

// Builds one widget at `chemin` with its sizes at scale `e`.
using Fabrique = std::function<void(const std::string& chemin, Echelle e)>;

// Builds the widget at `chemin` at scale `e` and gives what it lacks. To
// know its size on a 96-dpi screen, a twin is first built at scale 1 under
// Tk's 96-dpi scaling and measured. Nothing lacks at scale 1 (and no twin
// is built). Tk shares a font among the widgets that name it alike, at the
// size it had when first named: the twin's fonts must not be in use yet.
Manque construire(const tk::Interp& interp, Echelle e, const std::string& chemin, const Fabrique& fabrique);

// Puts `chemin` into its parent's grid at `place`, with `padx` and `pady`
// pixels round it at base size, scaled.
void placer(const tk::Interp& interp, const std::string& chemin, look::Place place, int padx, int pady, Echelle e);

// A grid or pack padding of `avant` and `apres` pixels: one number when
// both are equal, else the pair.
tk::Mot marges(int avant, int apres);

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
