// The program's side of the accessibility bridge. Once the window is drawn,
// and only where a session bus exists, loads the small module that watches
// the desktop's switch (libdbus alone); once the switch is on, loads the
// bridge module (ATK, atk-bridge, GLib) and tells it what changes in the
// window. Without a session bus, nothing is loaded; with the switch off,
// only the watch is, and the window is as it would be without it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "acces/modele.hpp"
#include "acces/pont.hpp"
#include "systeme/planificateur.hpp"
#include "tk/interp.hpp"

namespace tk {
class Frappes;
}

namespace acces {

// The session bus's D-Bus address, as the environment names it (its
// address, or the usual socket in the user's runtime folder, when there),
// without connecting to it; empty when there is none.
std::string adresse_bus_de_session();

class Accessibilite {
public:
    Accessibilite(const tk::Interp& interp, Modele& modele, systeme::Planificateur& minuterie);
    Accessibilite(const Accessibilite&) = delete;
    Accessibilite& operator=(const Accessibilite&) = delete;
    ~Accessibilite();

    // Once the window is built: starts watching the switch after the
    // window is drawn, when a session bus is there to ask.
    void demarrer();

private:
    class HoteTk;
    class HoteInterrupteurTk;
    void veiller(const std::string& adresse);
    void charger();
    void suivre_la_fenetre();

    const tk::Interp& interp_;
    Modele& modele_;
    systeme::Planificateur& minuterie_;
    std::optional<systeme::Job> plus_tard_;
    std::unique_ptr<HoteInterrupteurTk> hote_interrupteur_;
    std::unique_ptr<Interrupteur> interrupteur_;
    std::unique_ptr<HoteTk> hote_;
    std::unique_ptr<Pont> pont_;
    std::unique_ptr<tk::Frappes> frappes_;  // the keys, to the screen readers first
    bool suivie_ = false;  // the window's changes go to the bridge
    // Each text control's change that its check has told, until the
    // control's write.
    std::map<std::string, ChangementTexte> attente_;
};

}  // namespace acces
