/*
 * Registers C++ callbacks as Tcl commands and runs commands as object lists. Each callback lives
 * in a Rappel that Tcl owns until the command is deleted, guarded by Tcl_Preserve so that a
 * command deleted while running is freed only afterwards; window-bound commands are deleted by a
 * handler that fires once at the window's DestroyNotify.
 */
#include "tk/interp.hpp"

#include <exception>
#include <memory>
#include <utility>

#include <tk.h>

#include "systeme/signaler.hpp"
#include "tk/tcl_versions.hpp"

namespace tk {
namespace {

// What every command runs: its arguments as UTF-8 in, its result text and
// its Tcl code out.
struct Rappel {
    // Returns a Tcl code such as TCL_OK or TCL_BREAK; text left in `resultat` becomes the
    // command's result.
    std::function<int(const std::vector<std::string>& args, std::string& resultat)> corps;
};

// Takes back what creer_commande handed to Tcl, and frees it.
void liberer_rappel(BlocTcl p) { std::unique_ptr<Rappel> r(static_cast<Rappel*>(static_cast<void*>(p))); }

int trampoline(ClientData cd, Tcl_Interp* ip, int objc, Tcl_Obj* const objv[]) {
    auto* r = static_cast<Rappel*>(cd);
    // Keeps the Rappel alive if corps deletes its own command: supprimer_rappel's
    // Tcl_EventuallyFree then waits for the Tcl_Release below.
    Tcl_Preserve(r);
    int code = TCL_OK;
    try {
        std::vector<std::string> args;
        args.reserve(static_cast<size_t>(objc > 0 ? objc - 1 : 0));
        for (int i = 1; i < objc; ++i) {
            Tcl_Size n = 0;
            const char* s = Tcl_GetStringFromObj(objv[i], &n);
            args.push_back(vers_utf8(s, n));
        }
        std::string resultat;
        code = r->corps(args, resultat);
        if (!resultat.empty()) Tcl_SetObjResult(ip, Objet::texte(resultat).get());
    } catch (const std::exception& e) {
        Tcl_SetObjResult(ip, Objet::texte(e.what()).get());
        code = TCL_ERROR;
    } catch (...) {
        Tcl_SetObjResult(ip, Tcl_NewStringObj("unknown C++ exception", -1));
        code = TCL_ERROR;
    }
    Tcl_Release(r);
    return code;
}

// Tcl calls this when the command is deleted, with the Rappel that creer_commande released to it.
void supprimer_rappel(ClientData cd) {
    // Freed once the running call, if any, has returned.
    Tcl_EventuallyFree(cd, liberer_rappel);
}

struct Garde {
    Tk_Window fenetre;
    std::function<void()> quand;
};

// Only destruction matters; the handler is removed before `quand` runs so it fires once, and the
// unique_ptr frees the Garde even when `quand` throws.
void sur_structure(ClientData cd, XEvent* ev) {
    if (ev->type != DestroyNotify) return;
    auto* g = static_cast<Garde*>(cd);
    Tk_DeleteEventHandler(g->fenetre, StructureNotifyMask, sur_structure, cd);
    std::unique_ptr<Garde> garde(g);
    try {
        garde->quand();
    } catch (...) {
        systeme::signaler("exception while destroying a window");
    }
}

// Runs one command at global level; gives whether it succeeded and its
// result (or error message), and leaves the interpreter's result empty.
std::pair<bool, Objet> executer(Tcl_Interp* ip, const std::vector<Objet>& mots) {
    std::vector<Tcl_Obj*> objv;
    objv.reserve(mots.size());
    for (const auto& m : mots) objv.push_back(m.get());
    // Keeps the interpreter alive while a command that deletes it runs; the result is read before
    // Tcl_ResetResult empties it.
    Tcl_Preserve(ip);
    int code = Tcl_EvalObjv(ip, static_cast<Tcl_Size>(objv.size()), objv.data(), TCL_EVAL_GLOBAL);
    std::pair<bool, Objet> r{code == TCL_OK, Objet(Tcl_GetObjResult(ip))};
    Tcl_ResetResult(ip);
    Tcl_Release(ip);
    return r;
}

}  // namespace

// A failure carries Tcl's error message as its reason.
Resultat Interp::appeler(const std::vector<Objet>& mots) const {
    auto [ok, resultat] = executer(ip_, mots);
    if (!ok) return systeme::Echec{resultat.utf8()};
    return resultat.utf8();
}

Resultat Interp::appeler(std::initializer_list<Mot> mots) const {
    std::vector<Objet> v;
    v.reserve(mots.size());
    for (const auto& m : mots) v.push_back(m.objet());
    return appeler(v);
}

std::optional<Objet> Interp::valeur(std::initializer_list<Mot> mots) const {
    std::vector<Objet> v;
    v.reserve(mots.size());
    for (const auto& m : mots) v.push_back(m.objet());
    auto [ok, resultat] = executer(ip_, v);
    if (!ok) return std::nullopt;
    return resultat;
}

std::optional<long> Interp::entier(std::initializer_list<Mot> mots) const {
    if (auto o = valeur(mots)) return o->en_entier();
    return std::nullopt;
}

std::optional<double> Interp::reel(std::initializer_list<Mot> mots) const {
    if (auto o = valeur(mots)) return o->en_reel();
    return std::nullopt;
}

std::optional<std::vector<Objet>> Interp::liste(std::initializer_list<Mot> mots) const {
    if (auto o = valeur(mots)) return o->en_liste();
    return std::nullopt;
}

// The message goes back into the result because Tcl_BackgroundException reports the current
// result; the result is then emptied again.
void Interp::faire(std::initializer_list<Mot> mots) const {
    Resultat r = appeler(mots);
    if (!r) {
        Tcl_SetObjResult(ip_, Objet::texte(r.raison()).get());
        Tcl_BackgroundException(ip_, TCL_ERROR);
        Tcl_ResetResult(ip_);
    }
}

std::string Interp::commande(Action action) const {
    return creer_commande([action = std::move(action)](const std::vector<std::string>& args, std::string&) {
        action(args);
        return TCL_OK;
    });
}

std::string Interp::creer_commande(
    std::function<int(const std::vector<std::string>& args, std::string& resultat)> corps) const {
    // In the global namespace, numbered by numero_neuf: number 3 gives "::vornicelle_cmd3", and no
    // number repeats.
    std::string nom = "::vornicelle_cmd" + std::to_string(numero_neuf());
    // Tcl owns the Rappel from here; supprimer_rappel frees it when the command is deleted.
    Tcl_CreateObjCommand(ip_, nom.c_str(), trampoline,
                         std::make_unique<Rappel>(Rappel{std::move(corps)}).release(), supprimer_rappel);
    return nom;
}

std::string Interp::commande_de(const std::string& chemin, Action action) const {
    return lier_a(chemin, commande(std::move(action)));
}

std::string Interp::reponse_de(const std::string& chemin, Reponse reponse) const {
    return lier_a(chemin, creer_commande([reponse = std::move(reponse)](const std::vector<std::string>& args,
                                                                           std::string& resultat) {
        resultat = reponse(args);
        return TCL_OK;
    }));
}

std::string Interp::filtre_de(const std::string& chemin, Filtre filtre) const {
    return lier_a(chemin, creer_commande([filtre = std::move(filtre)](const std::vector<std::string>& args,
                                                                         std::string&) {
        // TCL_BREAK in a binding script stops the event's remaining bindings.
        return filtre(args) ? TCL_OK : TCL_BREAK;
    }));
}

std::string Interp::lier_a(const std::string& chemin, std::string nom) const {
    // The interpreter and name are captured by value, since the lambda runs only at the window's
    // destruction.
    Tcl_Interp* ip = ip_;
    a_la_destruction(chemin, [ip, nom] { Tcl_DeleteCommand(ip, nom.c_str()); });
    return nom;
}

bool Interp::a_la_destruction(const std::string& chemin, std::function<void()> quand) const {
    Tk_Window principale = Tk_MainWindow(ip_);
    if (!principale) return false;
    // Tk looks windows up by name in Tcl's internal encoding; a failed lookup leaves an error
    // message, cleared below.
    std::string interne = depuis_utf8(chemin);
    Tk_Window w = Tk_NameToWindow(ip_, interne.c_str(), principale);
    if (!w) {
        Tcl_ResetResult(ip_);
        return false;
    }
    // Tk holds it until the window goes; sur_structure then takes it back.
    Tk_CreateEventHandler(w, StructureNotifyMask, sur_structure,
                          std::make_unique<Garde>(Garde{w, std::move(quand)}).release());
    return true;
}

bool Interp::existe(const std::string& chemin) const {
    Resultat r = appeler({"winfo", "exists", chemin});
    // winfo exists answers "1" or "0"; a failed call counts as no window.
    return r && *r == "1";
}

std::string Interp::nouveau_chemin(const std::string& parent, std::string_view prefixe) const {
    // The root's children get no base: parent "." with prefix "b" and number 5 gives ".b5", parent
    // ".f" gives ".f.b5".
    std::string base = parent == "." ? "" : parent;
    return base + "." + std::string(prefixe) + std::to_string(numero_neuf());
}

void Interp::erreurs_vers_stderr() const {
    // The handler receives the error message as its first argument; interp bgerror with an empty
    // path sets it for this interpreter itself.
    std::string nom = commande([](const std::vector<std::string>& args) {
        systeme::signaler(args.empty() ? "?" : args[0]);
    });
    // Without it, Tk would show background errors in dialog boxes.
    if (Resultat r = appeler({"interp", "bgerror", "", nom}); !r) systeme::signaler(r.raison());
}

}  // namespace tk
