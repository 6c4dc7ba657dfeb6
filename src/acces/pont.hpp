// What passes between the window and its two accessibility modules: the
// switch's watch, small, loaded wherever a session bus exists, and the
// bridge, loaded only once the desktop asks for accessibility. The window is
// described here as the program knows it (its controls in reading order,
// their roles, names and descriptions), never as Tk or ATK see it; the
// module turns it into accessible objects for screen readers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "acces/texte.hpp"

namespace acces {

enum class Role {
    bouton,     // a push button with one action, "click"
    texte,      // the editable display
    radio,      // a radio button, checked or not, with "click"
    etiquette,  // a line of text
    lien,       // a label that opens a page, with "click"
    bascule,    // a toggle button, on or off, with "click"
};

struct Controle {
    Controle() = default;
    Controle(std::string chemin_, Role role_, std::string nom_, std::string description_ = {})
        : chemin(std::move(chemin_)), role(role_), nom(std::move(nom_)), description(std::move(description_)) {}

    std::string chemin;       // the control's window
    Role role = Role::bouton;
    std::string nom;          // what a screen reader says for it
    std::string description;  // more about it: what it means, its help
    bool coche = false;       // a toggle button's state
    std::string raccourci;    // the key that does what its click does, as X names it
    std::string groupe;       // radio buttons of one group share its name
};

// A key as the window received it, before anything acted on it.
struct Touche {
    bool appui = true;         // a press; false for a release
    unsigned etat = 0;         // X's modifier state
    unsigned long keysym = 0;
    unsigned code = 0;         // the hardware key code
    std::string texte;         // the character typed, or the keysym's name
    unsigned long temps = 0;   // ms
};

// A question the program asks in a window of its own, over the main one,
// while it waits for the answer (the close question): its title, its
// message, and its buttons, in order, as controls.
struct Question {
    std::string chemin;  // its window
    std::string titre;
    std::string message;
    std::vector<Controle> boutons;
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

// The window's event loop, as a module runs its own events on it.
class Boucle {
public:
    virtual ~Boucle() = default;
    static constexpr int LECTURE = 1, ECRITURE = 2, EXCEPTION = 4;
    virtual std::unique_ptr<Tenue> surveiller(int fd, int masque, std::function<void(int pret)> action) = 0;
    virtual std::unique_ptr<Tenue> minuterie(int delai_ms, std::function<void()> action) = 0;
};

// The window, as the bridge reads and drives it. Every answer is read at
// the time of asking.
class Hote : public Boucle {
public:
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
    // The question open over the window, if any (its buttons are driven by
    // activer and donner_focus too).
    virtual std::optional<Question> question() = 0;
    // A screen reader's edits of the display, each through the field's own
    // rule, as the user's typing and pasting are: the characters from
    // `debut` up to `fin` give way to `texte`; the clipboard's text goes in
    // at `index`. False when the rule refuses it, with its error sound.
    virtual bool editer(const std::string& chemin, long debut, long fin, std::string_view texte) = 0;
    virtual bool coller(const std::string& chemin, long index) = 0;
    // The characters from `debut` up to `fin` put on the clipboard.
    virtual void copier(const std::string& chemin, long debut, long fin) = 0;
    virtual void placer_curseur(const std::string& chemin, long index) = 0;
    // How many key presses, button releases and actions the window has
    // handled so far. Each is counted once handled: a write that one of
    // them made is followed by a step of this count, a clock's is not.
    virtual long entrees() = 0;
    // The switch is on and the objects are built: from now on the window
    // tells `pont` what changes (until then it tells nothing, and costs
    // nothing).
    virtual void suivre(Pont& pont) = 0;
};

// The module, as the window tells it what changed.
class Pont {
public:
    virtual ~Pont() = default;
    virtual void titre_change() = 0;
    // A control was built anew, or its name changed.
    virtual void controles_changes() = 0;
    // The display's text changed so: told by the edit itself, never found
    // by comparing texts.
    virtual void texte_change(const std::string& chemin, const ChangementTexte& changement) = 0;
    // After a key press or a click: the display's cursor may have moved.
    virtual void curseur_change(const std::string& chemin) = 0;
    virtual void focus_change() = 0;
    virtual void coche_change() = 0;
    // A key, before the window acts on it: true when a screen reader takes
    // it (one of its own commands), and the window then ignores it.
    virtual bool touche(const Touche& touche) = 0;
    // An alert the program writes into control `chemin` (a countdown's end,
    // an alarm's ring): to be spoken whatever has the focus.
    virtual void alerte(const std::string& chemin, const std::string& texte) = 0;
    // A clock's reading written into control `chemin` (the stopwatch's,
    // the countdown's): not a reply to anything, never announced.
    virtual void lecture(const std::string& chemin) = 0;
    // A question opened or closed.
    virtual void question_change() = 0;
};

// The bridge's one entry point: extern "C" Pont* vornicelle_acces_ouvrir(Hote*).
// Opened once the switch is on, it shows the window on the accessibility
// bus at once. The host outlives the bridge.
using Ouverture = Pont* (*)(Hote* hote);
inline constexpr const char* POINT_ENTREE = "vornicelle_acces_ouvrir";
inline constexpr const char* NOM_MODULE = "vornicelle-acces.so";

// ---- The desktop's switch ----------------------------------------------

// The watch on the switch (org.a11y.Status, IsEnabled or
// ScreenReaderEnabled); destroying it stops it.
class Interrupteur {
public:
    virtual ~Interrupteur() = default;
};

class HoteInterrupteur : public Boucle {
public:
    // The switch is on, or has just been turned on: said once, from the
    // event loop. The host may destroy the watch only later.
    virtual void allume() = 0;
};

// The watch's entry point: extern "C" Interrupteur*
// vornicelle_interrupteur_ouvrir(HoteInterrupteur*, const char* adresse),
// with the session bus's D-Bus address. Null when it cannot connect; else it
// asks, and waits for the answer and for every change on the event loop,
// never blocking it. The host outlives the watch.
using OuvertureInterrupteur = Interrupteur* (*)(HoteInterrupteur* hote, const char* adresse);
inline constexpr const char* POINT_ENTREE_INTERRUPTEUR = "vornicelle_interrupteur_ouvrir";
inline constexpr const char* NOM_MODULE_INTERRUPTEUR = "vornicelle-interrupteur.so";

}  // namespace acces
