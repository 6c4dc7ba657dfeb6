// The display field: the single line at the top of the window that every
// feature reads and writes, with its three looks.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "acces/modele.hpp"
#include "core/champ.hpp"
#include "look/disposition.hpp"
#include "look/palette.hpp"
#include "sound/sons.hpp"
#include "systeme/horloge.hpp"
#include "systeme/planificateur.hpp"
#include "tk/activite.hpp"
#include "tk/interp.hpp"
#include "widgets/echelle.hpp"
#include "widgets/focus.hpp"

namespace app {

// The field holds only characters of the Basic Multilingual Plane: every
// insert, whoever makes it, is checked before Tk touches the text
// (`core::admis`), and one that holds another character is refused whole,
// with the error sound, leaving the field as it was.
//
// The user's inserts (a key, the Insert key, a paste, the middle button's
// paste) are each decided once by the field's rule (`core::decider`) and
// made here with as few of the entry's commands as they need; every other
// binding is the entry class's own.
//
// A screen reader edits it through the same rule, with the same refusals
// (`acces::Editable`), and, while one listens, is told of each insert and
// deletion by the check, before the entry makes it (`acces::Modele`).
//
// Its cursor blinks, as Tk's entries do, until the user has left the
// program alone for REPOS_MS: no key, no click, no change of focus. It then
// stays lit, without a timer, until the next of them, as GTK's fields do.
class Ecran final : public core::Champ, public acces::Editable {
public:
    static constexpr const char* CHEMIN = ".ecran";
    // The field's own binding class: the entry class's bindings, but for
    // the user's inserts.
    static constexpr const char* CLASSE = "Ecran";
    // The focus ring round the field, the window's focus mark. Without the
    // focus it keeps Tk's light grey, as the field always had.
    static constexpr int EPAISSEUR_ANNEAU = widgets::EPAISSEUR_FOCUS;
    static constexpr const char* COULEUR_ANNEAU_FOCUS = look::FOCUS;
    // How long the cursor blinks after the user's last input.
    static constexpr int REPOS_MS = 10000;

    Ecran(const tk::Interp& interp, sound::Sons& sons, systeme::Planificateur& planificateur,
          const systeme::Horloge& horloge, widgets::Echelle echelle = {}, const acces::Modele* modele = nullptr)
        : interp_(interp),
          sons_(sons),
          planificateur_(planificateur),
          horloge_(horloge),
          echelle_(echelle),
          modele_(modele) {}
    Ecran(const Ecran&) = delete;
    Ecran& operator=(const Ecran&) = delete;
    ~Ecran() override;

    // Creates the entry, places it on the grid, and sets its check, its
    // bindings and the cursor's rest.
    void creer();

    // The entry's own operations. Every change made here is one write by
    // the program, after which the field shows the end of its text, as a
    // right-aligned display that overflows to the left.
    std::string texte() const override;
    void remplacer(std::string_view texte) override;
    void inserer_debut(std::string_view texte);
    void inserer_fin(std::string_view texte);
    void vider() override;
    void changer(const core::Changement& changement) override;
    // Deletes the last character.
    void supprimer_dernier();
    // Length in characters.
    long longueur() const override;

    void ecrire(Aspect aspect, std::string_view texte) override;
    // Told of every write in the alert look (a countdown's end, an
    // alarm's ring) and in the timing look (a clock's reading), once
    // written.
    std::function<void(Aspect aspect, std::string_view texte)> quand_ecrit;

    // A screen reader's edits.
    bool remplacer_plage(long debut, long fin, std::string_view texte) override;
    bool coller_a(long index) override;

private:
    // The entry's check: `args` are Tk's %d (1 for an insert, 0 for a
    // deletion), %i (its index, in characters) and %S (the text inserted
    // or deleted). "0" refuses the edit.
    std::string valider(const std::vector<std::string>& args);
    // A key press whose typed text is `args[0]` (Tk's %A), where the entry
    // class would insert it at the cursor. False stops the event, once
    // refused.
    bool frappe(const std::vector<std::string>& args);
    // The Insert key types the X selection at the cursor.
    bool inserer_primaire();
    // A paste replaces the selection, as on other desktops (Tk's own paste
    // on X11 inserts at the cursor and keeps it). A clipboard that the
    // toolkit cannot receive is refused with the error sound.
    bool coller();
    // The middle button's paste, at the gap under the pointer (Tk's %x in
    // `args[0]`), unless the pointer was dragged.
    void coller_milieu(const std::vector<std::string>& args);
    // The clipboard's text, or why not: nothing when it is empty or held
    // by no one (false), refused aloud when the toolkit cannot receive it.
    std::optional<std::string> presse_papiers(bool& refuse);
    // Whether some window holds X selection `selection` ("CLIPBOARD",
    // "PRIMARY"), whether or not its content can be received.
    bool selection_detenue(const char* selection) const;

    // What the rule needs to know of the field for a user's edit.
    core::EtatChamp etat() const;
    // The user's edit, decided and made; false once refused, with the
    // error sound. `voir` brings the cursor into view, as the entry class
    // does after a key or a paste.
    bool saisir(const core::Edition& edition, bool voir);
    // The change made with the entry's own delete, insert and, when the
    // cursor would not stand where the rule puts it, icursor. `curseur` is
    // the cursor before, when the rule places it.
    void faire_changement(const core::Changement& changement, long curseur);
    void voir_curseur(long curseur);
    void refuser();

    void appliquer(Aspect aspect);
    void montrer_fin();

    // The user's input: the cursor blinks again if it rested, and rests
    // REPOS_MS from now. Only a time is noted on most keys: the one
    // pending timer, set for the first input, moves its deadline itself
    // when it falls due.
    void saisie();
    void planifier_repos(double delai_s);
    // The timer has fallen due: the cursor rests, or the timer is set
    // again for what is left of the delay.
    void echeance_repos();

    const tk::Interp& interp_;
    sound::Sons& sons_;
    systeme::Planificateur& planificateur_;
    const systeme::Horloge& horloge_;
    widgets::Echelle echelle_;
    const acces::Modele* modele_;
    // The cursor's time off while it blinks, the entry's own (Tk's
    // default); 0 while it rests.
    std::string eteint_ms_;
    bool clignote_ = true;
    double derniere_saisie_ = 0;  // on the clock that never jumps
    std::optional<systeme::Job> repos_job_;
    std::unique_ptr<tk::Activite> activite_;
};

}  // namespace app
