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

}  // namespace tk
