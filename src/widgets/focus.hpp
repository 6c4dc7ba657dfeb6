// The keyboard focus: the mark it leaves on every control that Tab
// reaches, and the order in which Tab visits them.
#pragma once

#include <functional>
#include <string>

#include "tk/interp.hpp"

namespace widgets {

// The mark of the focus, the same on every control: a ring round the
// control, 1 pixel wide on a 96-dpi screen (its width follows the scale).
// The ring's width never changes with the focus, so nothing moves; only its
// colour does. Its colour is the palette's look::FOCUS.
inline constexpr int EPAISSEUR_FOCUS = 1;

// Puts the children that `parent` places on its grid in reading order, row
// by row from the top and left to right in each row: the order in which Tab
// and Shift+Tab visit them (Tk follows the stacking order of siblings). A
// child that is built anew goes last until this runs again.
void ordre_de_lecture(const tk::Interp& interp, const std::string& parent);

// Runs `reconstruire`, which destroys control `ancien` and builds another in
// its place; gives it the focus when `ancien` had it, and puts the controls
// back in reading order. Gives the new control's path.
std::string remplacer_controle(const tk::Interp& interp, const std::string& ancien,
                               const std::function<std::string()>& reconstruire);

}  // namespace widgets
