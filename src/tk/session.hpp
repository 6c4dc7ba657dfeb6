// A Tcl interpreter with Tk loaded, as the program, its tests and its
// benchmarks start one, and Tcl's event loop. Nothing outside tk/ sees Tcl.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "tk/interp.hpp"

namespace tk {

// Tells Tcl where the running program is (for its encodings and library);
// once, before the first Session.
void initialiser(const char* argv0);

class Session {
public:
    // A fresh interpreter named `nom` (Tk names the application and the
    // main window's class after it), with Tcl and Tk loaded and no script
    // arguments. When either fails to load (no display, say), ok() is false
    // and erreur() holds the reason. Text is UTF-8 whatever the login's
    // locale: without one (no LANG, as on a minimal Debian), the character
    // type becomes C.UTF-8's, so that Tcl takes file names as UTF-8 (not
    // iso8859-1) and X's input method composes as in a UTF-8 locale.
    explicit Session(std::string_view nom);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool ok() const { return erreur_.empty(); }
    const std::string& erreur() const { return erreur_; }
    const Interp& interp() const { return *interp_; }

    // Runs the event loop until no main window is left.
    void boucle() const;
    // Handles every pending event (and idle callback) without waiting.
    void traiter_en_attente() const;

private:
    Tcl_Interp* ip_;
    std::unique_ptr<Interp> interp_;
    std::string erreur_;
};

}  // namespace tk
