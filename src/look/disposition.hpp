// Where each control stands in the window's grid, and the room round it, in
// pixels on a 96-dpi screen (the scale multiplies them). A change of layout
// touches this file alone.
#pragma once

namespace look {

struct Place {
    int rangee;
    int colonne;
};

// Four columns; the display, the unit selector, the date and the link span
// all of them, from the first, with no room at their sides but the
// display's margin.
inline constexpr int COLONNES = 4;
inline constexpr int PREMIERE_COLONNE = 0;
inline constexpr int PADX_PLEINE_LARGEUR = 0;

inline constexpr int RANGEE_ECRAN = 0;
inline constexpr int MARGE_ECRAN = 10;
inline constexpr int BORD_ECRAN = 4;  // its sunken border
inline constexpr int RANGEE_UNITE = 2;
inline constexpr int MARGE_UNITE = 5;
inline constexpr int ECART_UNITE = 5;  // beside each radio button
inline constexpr int RANGEE_DATE = 3;
inline constexpr int RANGEE_LIEN = 12;
inline constexpr int MARGE_LIEN_HAUT = 2;
inline constexpr int MARGE_LIEN_BAS = 6;

// The function keys, four to a row in reading order from this row.
inline constexpr int PREMIERE_RANGEE_FONCTIONS = 5;
inline constexpr int PADX_FONCTION = 2;
inline constexpr int PADY_FONCTION = 2;

// The row of the time buttons and the random key.
inline constexpr Place PLACE_CHRONO = {7, 0};
inline constexpr Place PLACE_MINUTEUR = {7, 1};
inline constexpr Place PLACE_REVEIL = {7, 2};
inline constexpr Place PLACE_HASARD = {7, 3};
inline constexpr int PADX_TEMPS = 2;
inline constexpr int PADY_TEMPS = 1;

// The keypad, four to a row in reading order from this row.
inline constexpr int PREMIERE_RANGEE_PAVE = 8;
inline constexpr int PADX_PAVE = 6;
inline constexpr int PADY_PAVE = 2;

// A line of text (the date, the link, a unit's radio button, a tooltip):
// the room round its text, inside its border.
inline constexpr int MARGE_TEXTE = 1;
// The border of the date, the link and a tooltip.
inline constexpr int BORD_TEXTE = 1;

// A tooltip stands this far right of and below its control's top left
// corner: just below a gradient button.
inline constexpr int DECALAGE_INFOBULLE_X = 1;
inline constexpr int DECALAGE_INFOBULLE_Y = 40;

}  // namespace look
