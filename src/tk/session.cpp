#include "tk/session.hpp"

#include <langinfo.h>
#include <tk.h>

#include <clocale>
#include <cstring>
#include <string_view>

namespace tk {

// The headers of the version the build chose (VORNICELLE_TK), Tcl's and
// Tk's alike.
static_assert(std::string_view(TCL_VERSION) == VORNICELLE_TK && std::string_view(TK_VERSION) == VORNICELLE_TK);

namespace {

// UTF-8 for Tcl's file names and Xlib's input method, when the locale
// gives another character set. After Tcl_Init, which sets the character
// type from the environment again (Tcl 9.0), and before Tk_Init, whose
// input method reads it.
void caracteres_utf8() {
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0 && std::setlocale(LC_CTYPE, "C.UTF-8"))
        Tcl_SetSystemEncoding(nullptr, "utf-8");
}

}  // namespace

void initialiser(const char* argv0) { Tcl_FindExecutable(argv0); }

Session::Session(std::string_view nom) : ip_(Tcl_CreateInterp()), interp_(std::make_unique<Interp>(ip_)) {
    const std::string n(nom);
    Tcl_SetVar(ip_, "argv0", n.c_str(), TCL_GLOBAL_ONLY);
    Tcl_SetVar(ip_, "argv", "", TCL_GLOBAL_ONLY);
    Tcl_SetVar(ip_, "argc", "0", TCL_GLOBAL_ONLY);
    Tcl_SetVar(ip_, "tcl_interactive", "0", TCL_GLOBAL_ONLY);
    bool tcl = Tcl_Init(ip_) == TCL_OK;
    if (tcl) caracteres_utf8();
    if (!tcl || Tk_Init(ip_) != TCL_OK) {
        erreur_ = vers_utf8(Tcl_GetStringResult(ip_));
        if (erreur_.empty()) erreur_ = "Tcl/Tk";
    }
}

Session::~Session() {
    interp_.reset();
    Tcl_DeleteInterp(ip_);
}

void Session::boucle() const {
    while (Tk_GetNumMainWindows() > 0) Tcl_DoOneEvent(0);
}

void Session::traiter_en_attente() const {
    while (Tcl_DoOneEvent(TCL_DONT_WAIT)) {
    }
}

}  // namespace tk
