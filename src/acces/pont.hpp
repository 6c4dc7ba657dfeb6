// What passes between the window and the accessibility bridge, a module
// that the program loads only when the desktop asks for it. The window is
// described here as the program knows it (its controls in reading order,
// their roles, names and descriptions), never as Tk or ATK see it; the
// module turns it into accessible objects for screen readers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace acces {

enum class Role {
    bouton,     // a push button with one action, "click"
    texte,      // the editable display
    radio,      // a radio button, checked or not, with "click"
    etiquette,  // a line of text
    lien,       // a label that opens a page, with "click"
};

struct Controle {
    std::string chemin;       // the control's window
    Role role = Role::bouton;
    std::string nom;          // what a screen reader says for it
    std::string description;  // more about it: a tooltip's text
};

struct Boite {
    int x = 0, y = 0, largeur = 0, hauteur = 0;  // on the screen
};

class Pont;

// Something the window keeps running for the module (a watch or a timer);
// destroying it stops it.
class Tenue {
public:
    virtual ~Tenue() = default;
};

// The window, as the module reads and drives it. Every answer is read at
// the time of asking.
class Hote {
public:
    virtual ~Hote() = default;
    virtual std::string titre() = 0;
    // The controls in reading order.
    virtual std::vector<Controle> controles() = 0;
    // The text a control shows (the display's whole text, a label's).
    virtual std::string texte(const std::string& chemin) = 0;
    // The display's insertion cursor, in characters.
    virtual long curseur(const std::string& chemin) = 0;
    virtual bool coche(const std::string& chemin) = 0;
    // The control that has the keyboard focus; empty when none has it.
    virtual std::string focus() = 0;
    virtual Boite boite(const std::string& chemin) = 0;
    // A click on the control, run later from the event loop, as a real
    // click would be.
    virtual void activer(const std::string& chemin) = 0;
    virtual void donner_focus(const std::string& chemin) = 0;
    // The switch is on and the objects are built: from now on the window
    // tells `pont` what changes (until then it tells nothing, and costs
    // nothing).
    virtual void suivre(Pont& pont) = 0;

    // The module's own events, on the window's event loop.
    static constexpr int LECTURE = 1, ECRITURE = 2, EXCEPTION = 4;
    virtual std::unique_ptr<Tenue> surveiller(int fd, int masque, std::function<void(int pret)> action) = 0;
    virtual std::unique_ptr<Tenue> minuterie(int delai_ms, std::function<void()> action) = 0;
};

// The module, as the window tells it what changed.
class Pont {
public:
    virtual ~Pont() = default;
    virtual void titre_change() = 0;
    // A control was built anew, or its name changed.
    virtual void controles_changes() = 0;
    // The display's text may have changed.
    virtual void texte_change(const std::string& chemin) = 0;
    virtual void focus_change() = 0;
    virtual void coche_change() = 0;
};

// The module's one entry point: extern "C" Pont* vornicelle_acces_ouvrir(Hote*).
// It watches the desktop's accessibility switch itself and stays silent
// while it is off. The host outlives the bridge.
using Ouverture = Pont* (*)(Hote* hote);
inline constexpr const char* POINT_ENTREE = "vornicelle_acces_ouvrir";
inline constexpr const char* NOM_MODULE = "vornicelle-acces.so";

}  // namespace acces
