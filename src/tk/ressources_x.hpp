// The X resources of the display the main window is on (as xrdb loads
// them into the root window's properties), read through Xlib.
#pragma once

#include <optional>
#include <string>

#include "tk/interp.hpp"

namespace tk {

// The value of resource `nom` (class `classe`), such as "Xft.dpi"
// ("Xft.Dpi"); the screen's own resources win over the display's. Nothing
// when it is not set or there is no main window.
std::optional<std::string> ressource_x(const Interp& interp, const std::string& nom, const std::string& classe);

// Leaves the size of fonts to Tk's scaling alone on the main window's
// display. Xft otherwise gives fonts the density of the Xft.dpi resource,
// whatever Tk's scaling says.
void polices_selon_tk(const Interp& interp);

}  // namespace tk
