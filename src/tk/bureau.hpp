// The main window's ties with the desktop that Tk 8.6 leaves out: the
// launcher's startup notification. Drawn through Xlib on the X window that
// the window manager manages (Tk's wrapper of the main window).
#pragma once

#include <string>

#include "tk/interp.hpp"

namespace tk {

// Ends the launch sequence `id` that a launcher opened for this program:
// the main window, before it is first shown, carries `id` in its
// _NET_STARTUP_ID property (so that the window manager ties it to the
// launch), and once it is mapped, the "remove" message for `id` goes to the
// root window (so that the launcher's busy cursor or entry goes). Call once
// the window is built, before the event loop.
void finir_demarrage(const Interp& interp, const std::string& id);

}  // namespace tk
