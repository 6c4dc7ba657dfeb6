// The program's side of the accessibility bridge: loads the bridge module
// once the window is drawn, and only where a session bus exists to ask the
// desktop whether accessibility is wanted; once the module finds the
// switch on, tells it what changes in the window. Without a session bus, or
// without the module, nothing is loaded; with the switch off, the window
// is as it would be without the module.
#pragma once

#include <memory>

#include "acces/modele.hpp"
#include "acces/pont.hpp"
#include "system/planificateur.hpp"
#include "tk/interp.hpp"

namespace acces {

// Whether the environment names a session bus (its address, or the usual
// socket in the user's runtime folder), without connecting to it.
bool bus_de_session_present();

class Accessibilite {
public:
    Accessibilite(const tk::Interp& interp, Modele& modele, systeme::Planificateur& minuterie);
    Accessibilite(const Accessibilite&) = delete;
    Accessibilite& operator=(const Accessibilite&) = delete;
    ~Accessibilite();

    // Once the window is built: loads the module after the window is
    // drawn, when a session bus is there to ask.
    void demarrer();

private:
    class HoteTk;
    void charger();
    void suivre_la_fenetre();

    const tk::Interp& interp_;
    Modele& modele_;
    systeme::Planificateur& minuterie_;
    std::unique_ptr<HoteTk> hote_;
    std::unique_ptr<Pont> pont_;
    bool suivie_ = false;  // the window's changes go to the bridge
};

}  // namespace acces
