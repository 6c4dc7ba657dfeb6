// The mark of the keyboard focus, the same on every control that Tab
// reaches: a ring round the control, 1 pixel wide on a 96-dpi screen (its
// width follows the scale). The ring's width never changes with the focus,
// so nothing moves; only its colour does.
#pragma once

namespace widgets {

// Its colour is the palette's apparence::FOCUS.
inline constexpr int EPAISSEUR_FOCUS = 1;

}  // namespace widgets
