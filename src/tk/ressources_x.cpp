#include "tk/ressources_x.hpp"

#include <cstring>
#include <memory>

#include <tk.h>
#include <X11/Xft/Xft.h>
#include <X11/Xresource.h>

namespace tk {
namespace {

// An Xrm database, destroyed with its owner.
class Base {
public:
    explicit Base(const char* texte) : db_(texte ? XrmGetStringDatabase(texte) : nullptr) {}
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;
    ~Base() {
        if (db_) XrmDestroyDatabase(db_);
    }
    XrmDatabase* adresse() { return &db_; }
    // Moves every entry of `autre` into this one; `autre` is left empty.
    void fusionner(Base& autre) {
        if (!autre.db_) return;
        XrmMergeDatabases(autre.db_, &db_);
        autre.db_ = nullptr;
    }

private:
    XrmDatabase db_;
};

}  // namespace

std::optional<std::string> ressource_x(const Interp& interp, const std::string& nom, const std::string& classe) {
    Tk_Window principale = Tk_MainWindow(interp_tcl(interp));
    if (!principale) {
        Tcl_ResetResult(interp_tcl(interp));
        return std::nullopt;
    }
    XrmInitialize();
    Base ressources(XResourceManagerString(Tk_Display(principale)));
    // The screen's resources are a copy for us to free.
    std::unique_ptr<char, decltype(&XFree)> propres(XScreenResourceString(Tk_Screen(principale)), &XFree);
    Base ecran(propres.get());
    ressources.fusionner(ecran);
    char* type = nullptr;
    XrmValue valeur{};
    if (!XrmGetResource(*ressources.adresse(), nom.c_str(), classe.c_str(), &type, &valeur) || !valeur.addr)
        return std::nullopt;
    return std::string(valeur.addr, strnlen(valeur.addr, valeur.size));
}

void polices_selon_tk(const Interp& interp) {
    Tk_Window principale = Tk_MainWindow(interp_tcl(interp));
    if (!principale) {
        Tcl_ResetResult(interp_tcl(interp));
        return;
    }
    // Xft's defaults for the screen, as it would fill them in, without the
    // density: it then falls back to the screen's size in millimetres,
    // which Tk's scaling sets.
    FcPattern* defauts = FcPatternCreate();
    if (!defauts) return;
    XftDefaultSubstitute(Tk_Display(principale), Tk_ScreenNumber(principale), defauts);
    FcPatternDel(defauts, FC_DPI);
    XftDefaultSet(Tk_Display(principale), defauts);  // Xft owns the pattern from here on
}

}  // namespace tk
