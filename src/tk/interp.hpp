// The thin layer through which the program drives Tcl/Tk. Every command is
// built as a list of objects and run with Tcl_EvalObjv, so that no display
// text, path or number is ever parsed as Tcl. <tk.h> stays out of this
// header: it defines X11 macros (None, Bool, Status, True, False...).
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "systeme/resultat.hpp"
#include "tk/objet.hpp"

struct Tcl_Interp;

namespace tk {

// One word of a command.
class Mot {
public:
    Mot(std::string_view s) : o_(Objet::texte(s)) {}
    Mot(const char* s) : Mot(std::string_view(s)) {}
    Mot(const std::string& s) : Mot(std::string_view(s)) {}
    Mot(int v) : o_(Objet::entier(v)) {}
    Mot(double v) : o_(Objet::reel(v)) {}
    Mot(Objet o) : o_(std::move(o)) {}
    const Objet& objet() const { return o_; }

private:
    Objet o_;
};

// A command's result text, or its error message as the reason.
using Resultat = systeme::Resultat<std::string>;

// The text a command left either way: its result, or its error message.
inline const std::string& texte(const Resultat& r) { return r ? *r : r.raison(); }

// C++ action behind a Tcl command; receives the command's arguments
// (without the command name) as UTF-8.
using Action = std::function<void(const std::vector<std::string>& args)>;
// The same, whose text becomes the command's result.
using Reponse = std::function<std::string(const std::vector<std::string>& args)>;
// The same, in a binding script: false stops the event there, as Tcl's
// `break` does, so that no later binding sees it.
using Filtre = std::function<bool(const std::vector<std::string>& args)>;

class Interp {
public:
    // Drives `ip`, which stays its owner's (a Session's).
    explicit Interp(Tcl_Interp* ip) : ip_(ip) {}
    // One per interpreter: a copy would count fresh names on its own and
    // hand out command names that the original had given already.
    Interp(const Interp&) = delete;
    Interp& operator=(const Interp&) = delete;

    // Runs one command at global level.
    Resultat appeler(std::initializer_list<Mot> mots) const;
    Resultat appeler(const std::vector<Objet>& mots) const;
    // Runs one command and gives its result as an object, or nothing when
    // it fails.
    std::optional<Objet> valeur(std::initializer_list<Mot> mots) const;
    // Runs one command and reads its result as an integer, a real or a
    // list; nothing when it fails or gives something else.
    std::optional<long> entier(std::initializer_list<Mot> mots) const;
    std::optional<double> reel(std::initializer_list<Mot> mots) const;
    std::optional<std::vector<Objet>> liste(std::initializer_list<Mot> mots) const;
    // Runs one command whose result nobody needs; a failure is reported as
    // a background error (a line on standard error), and that is all.
    void faire(std::initializer_list<Mot> mots) const;

    // Registers `action` under a fresh command name and returns that name.
    // The action stays alive until it returns, even if its command is
    // deleted while it runs. Exceptions never reach Tcl.
    std::string commande(Action action) const;
    // A command that belongs to window `chemin` and is deleted with it.
    std::string commande_de(const std::string& chemin, Action action) const;
    std::string reponse_de(const std::string& chemin, Reponse reponse) const;
    std::string filtre_de(const std::string& chemin, Filtre filtre) const;

    // Runs `quand` once, when window `chemin` is destroyed. False when no
    // such window exists.
    bool a_la_destruction(const std::string& chemin, std::function<void()> quand) const;

    // Whether window `chemin` exists.
    bool existe(const std::string& chemin) const;

    // Sends background errors to standard error instead of a dialog box.
    void erreurs_vers_stderr() const;

    // A number this interpreter has never given before, for fresh command
    // and window names.
    unsigned long long numero_neuf() const { return ++numeros_; }
    // A fresh child path of `parent` for a new widget, named `prefixe` and
    // such a number.
    std::string nouveau_chemin(const std::string& parent, std::string_view prefixe) const;

private:
    // Registers `corps` under a fresh command name, which it returns.
    std::string creer_commande(
        std::function<int(const std::vector<std::string>& args, std::string& resultat)> corps) const;
    // Deletes command `nom` with window `chemin`; gives `nom` back.
    std::string lier_a(const std::string& chemin, std::string nom) const;

    // The interpreter itself, for the rest of tk/ (outside it, Tcl_Interp
    // is an incomplete type and nothing can be done with it).
    friend Tcl_Interp* interp_tcl(const Interp& interp) { return interp.ip_; }

    Tcl_Interp* ip_;
    mutable unsigned long long numeros_ = 0;
};

}  // namespace tk
