#include "tk/bureau.hpp"

#include <algorithm>
#include <cstring>
#include <optional>

#include <tk.h>

#include "systeme/bureau.hpp"

namespace tk {
namespace {

// What the message waits for: the wrapper's first mapping.
struct Annonce {
    Display* display;
    int ecran;
    Window enveloppe;
    std::string message;
};
// One main window, one launch: kept here until it is sent.
std::optional<Annonce> en_attente;

// Tk's wrapper of the main window: the parent of the main window's own X
// window, once Tk has made it (at the window's first mapping, or its
// withdrawal); 0 before.
Window enveloppe(Tk_Window principale) {
    Window racine = 0, parent = 0;
    Window* enfants = nullptr;
    unsigned int n = 0;
    if (!Tk_WindowId(principale) ||
        !XQueryTree(Tk_Display(principale), Tk_WindowId(principale), &racine, &parent, &enfants, &n))
        return 0;
    if (enfants) XFree(enfants);
    return parent == racine ? 0 : parent;
}

// Sends `message` to the root window's listeners as the startup-notification
// protocol carries it: with its terminating NUL, 20 bytes per client
// message, the first of type _NET_STARTUP_INFO_BEGIN and the others
// _NET_STARTUP_INFO, all from one window made for the purpose (the
// listeners put the pieces together by that window).
void diffuser(Display* d, int ecran, const std::string& message) {
    Window racine = RootWindow(d, ecran);
    XSetWindowAttributes attributs{};
    attributs.override_redirect = True;
    Window expediteur = XCreateWindow(d, racine, -100, -100, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                                      CWOverrideRedirect, &attributs);
    const Atom debut = XInternAtom(d, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom suite = XInternAtom(d, "_NET_STARTUP_INFO", False);
    const std::size_t taille = message.size() + 1;
    for (std::size_t i = 0; i < taille; i += 20) {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = expediteur;
        ev.xclient.message_type = i == 0 ? debut : suite;
        ev.xclient.format = 8;
        std::memcpy(ev.xclient.data.b, message.c_str() + i, std::min<std::size_t>(20, taille - i));
        XSendEvent(d, racine, False, PropertyChangeMask, &ev);
    }
    XDestroyWindow(d, expediteur);
    XFlush(d);
}

void envoyer_en_attente() {
    if (!en_attente) return;
    Annonce annonce = std::move(*en_attente);
    en_attente.reset();
    diffuser(annonce.display, annonce.ecran, annonce.message);
}

int sur_evenement(ClientData, XEvent* ev) {
    if (!en_attente || ev->type != MapNotify || ev->xmap.window != en_attente->enveloppe) return 0;
    Tk_DeleteGenericHandler(sur_evenement, nullptr);
    envoyer_en_attente();
    return 0;  // Tk handles the mapping as ever
}

}  // namespace

void finir_demarrage(const Interp& interp, const std::string& id) {
    Tk_Window principale = Tk_MainWindow(interp_tcl(interp));
    if (!principale || en_attente) {
        Tcl_ResetResult(interp_tcl(interp));
        return;
    }
    // The window manager reads the id when it takes the window on: Tk makes
    // the wrapper for a window that is withdrawn before it is first shown,
    // without showing it, and shows it at the deiconify.
    const bool montree = Tk_IsMapped(principale);
    if (!montree) {
        interp.faire({"wm", "withdraw", "."});
        interp.faire({"update", "idletasks"});
    }
    Display* d = Tk_Display(principale);
    Window w = enveloppe(principale);
    if (w) {
        XChangeProperty(d, w, XInternAtom(d, "_NET_STARTUP_ID", False), XInternAtom(d, "UTF8_STRING", False), 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(id.data()), static_cast<int>(id.size()));
        en_attente = Annonce{d, Tk_ScreenNumber(principale), w, systeme::message_fin_demarrage(id)};
        if (montree)
            envoyer_en_attente();
        else
            Tk_CreateGenericHandler(sur_evenement, nullptr);
    }
    if (!montree) interp.faire({"wm", "deiconify", "."});
}

}  // namespace tk
