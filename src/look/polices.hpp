// The window's fonts, by name: a family, a size in points (the scale makes
// them grow with the window) and a style. Whoever builds a control takes its
// font from here, so that a change of font touches this file alone.
#pragma once

namespace look {

struct Police {
    const char* famille;
    int taille;
    const char* style = "";  // "" for upright, "italic", ...
};

// The display field.
inline constexpr Police POLICE_ECRAN = {"DejaVu Sans", 16};
// The label of every gradient key, and the shorter one of the time buttons.
inline constexpr Police POLICE_TOUCHE = {"DejaVu Sans", 16};
inline constexpr Police POLICE_TEMPS = {"DejaVu Sans", 12};
// The date line, and the link below the keypad.
inline constexpr Police POLICE_DATE = {"DejaVu Sans", 10};
inline constexpr Police POLICE_LIEN = {"DejaVu Sans", 9, "italic"};
// The unit selector's radio buttons, and the tooltips. "Arial" is served
// by its metric-compatible twin where it is not installed.
inline constexpr Police POLICE_UNITE = {"Arial", 10};
inline constexpr Police POLICE_INFOBULLE = {"Arial", 10};

}  // namespace look
