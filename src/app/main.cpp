// Vornicelle: start Tcl and Tk, build the window, run the event loop until
// the main window is gone. The program takes no options.
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <tk.h>

#include "app/application.hpp"
#include "sound/relais.hpp"
#include "tk/minuterie.hpp"

namespace {

std::string dossier_personnel() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

}  // namespace

int main(int, char** argv) {
    // The sound players' helper, forked while the process is small and has
    // a single thread.
    auto relais = son::Relais::demarrer();
    Tcl_FindExecutable(argv[0]);
    Tcl_Interp* ip = Tcl_CreateInterp();
    // Tk names the application and its window class after argv0.
    Tcl_SetVar(ip, "argv0", "vornicelle", TCL_GLOBAL_ONLY);
    Tcl_SetVar(ip, "argv", "", TCL_GLOBAL_ONLY);
    Tcl_SetVar(ip, "argc", "0", TCL_GLOBAL_ONLY);
    Tcl_SetVar(ip, "tcl_interactive", "0", TCL_GLOBAL_ONLY);
    if (Tcl_Init(ip) != TCL_OK || Tk_Init(ip) != TCL_OK) {
        std::fprintf(stderr, "%s\n", Tcl_GetStringResult(ip));
        Tcl_DeleteInterp(ip);
        return 1;
    }
    {
        tk::Interp interp(ip);
        interp.erreurs_vers_stderr();
        tk::MinuterieTcl minuterie;
        temps::HorlogeSysteme horloge;
        son::Enfants enfants(minuterie);
        son::LecteurPlay sons(enfants, relais.get());
        app::Application application(interp, {horloge, minuterie, sons, enfants, dossier_personnel()});
        application.demarrer();
        while (Tk_GetNumMainWindows() > 0) Tcl_DoOneEvent(0);
    }
    Tcl_DeleteInterp(ip);
    return 0;
}
