/*
 * Holds TkDefaultFont and TkTextFont open until destruction; a font Tk cannot open is skipped and
 * its error cleared.
 */
#include "tk/polices_retenues.hpp"

#include <tk.h>

namespace tk {

PolicesRetenues::PolicesRetenues(const Interp& interp) {
    Tcl_Interp* ip = interp_tcl(interp);
    Tk_Window principale = Tk_MainWindow(ip);
    if (!principale) return;
    for (const char* nom : {"TkDefaultFont", "TkTextFont"}) {
        if (Tk_Font f = Tk_GetFont(ip, principale, nom)) polices_.push_back(f);
        else Tcl_ResetResult(ip);
    }
}

PolicesRetenues::~PolicesRetenues() {
    for (Tk_Font f : polices_) Tk_FreeFont(f);
}

}  // namespace tk
