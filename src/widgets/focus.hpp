// The mark of the keyboard focus, the same on every control that Tab
// reaches: a ring round the control, 1 pixel wide on a 96-dpi screen (its
// width follows the scale). The ring's width never changes with the focus,
// so nothing moves; only its colour does.
#pragma once

namespace widgets {

// Yellow on the window's #111111 has a contrast of about 17.6:1, above the
// 13.4:1 of the light grey ring that the display field shows without the
// focus, so the focused control is the one that stands out.
inline constexpr const char* COULEUR_FOCUS = "#FFFF00";
inline constexpr int EPAISSEUR_FOCUS = 1;

}  // namespace widgets
