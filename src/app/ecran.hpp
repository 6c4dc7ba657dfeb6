// The display field: the single line at the top of the window that every
// feature reads and writes, with its three looks.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/champ.hpp"
#include "look/disposition.hpp"
#include "look/palette.hpp"
#include "sound/sons.hpp"
#include "tk/interp.hpp"
#include "widgets/echelle.hpp"
#include "widgets/focus.hpp"

namespace app {

// The field holds only characters of the Basic Multilingual Plane
// (U+0000 to U+FFFF). Tk 8.6 keeps a character beyond it as two halves,
// and an edit whose index falls between them damages the entry's own
// string and, later, the toolkit's memory. So such a character never gets
// in: every insert, whoever makes it, is checked before Tk touches the
// text, and one that holds such a character is refused whole, with the
// error sound, leaving the field as it was. Tk 9.0 keeps such a character
// whole, but the field refuses it there too: one program, whichever Tk it
// is built on.
class Ecran final : public noyau::Champ {
public:
    static constexpr const char* CHEMIN = ".ecran";
    // The field's binding tags round its own and the entry class's: the
    // first sees a key press or a button release before them, the second
    // after them.
    static constexpr const char* TAG_AVANT = "EcranAvant";
    static constexpr const char* TAG_APRES = "EcranApres";
    // The focus ring round the field, the window's focus mark. Without the
    // focus it keeps Tk's light grey, as the field always had.
    static constexpr int EPAISSEUR_ANNEAU = widgets::EPAISSEUR_FOCUS;
    static constexpr const char* COULEUR_ANNEAU_FOCUS = apparence::FOCUS;

    Ecran(const tk::Interp& interp, son::Sons& sons, widgets::Echelle echelle = {})
        : interp_(interp), sons_(sons), echelle_(echelle) {}

    // Creates the entry, places it on the grid, and sets its check and its
    // bindings.
    void creer();

    // The entry's own operations. Every change made here is a change by
    // the program, after which the field shows the end of its text, as a
    // right-aligned display that overflows to the left.
    std::string texte() const override;
    void remplacer(std::string_view texte) override;
    void inserer_debut(std::string_view texte);
    void inserer_fin(std::string_view texte) override;
    void vider() override;
    // Deletes the last character.
    void supprimer_dernier() override;
    // Length in characters.
    long longueur() const override;

    void aspect_chrono() override;
    void aspect_alerte() override;
    void aspect_normal() override;

private:
    // The entry's validation: `args` are Tk's %d (1 for an insert), %i (its
    // index) and %S (the text). "0" refuses the edit.
    std::string valider(const std::vector<std::string>& args);
    // Before the entry handles a key press whose typed text is `args[0]`
    // (Tk's %A) and keysym `args[1]`: false refuses it, before the entry
    // class deletes the selection that the text would replace.
    bool avant_touche(const std::vector<std::string>& args);
    // A paste into the field replaces the selection, as on other desktops
    // (Tk's own paste on X11 inserts at the cursor and keeps it). A paste
    // that would be refused keeps the selection. A clipboard that the
    // toolkit cannot receive is refused with the error sound: false stops
    // the entry's own paste.
    bool preparer_collage();
    // Whether some window holds X selection `selection` ("CLIPBOARD",
    // "PRIMARY"), whether or not its content can be received.
    bool selection_detenue(const char* selection) const;
    // Before and after the entry's own handling of a key press or a button
    // release: a text typed or pasted into the lone "0" replaces it, as the
    // keypad's keys do.
    void debut_saisie();
    void apres_saisie();
    void refuser();
    bool zero_seul() const;

    void aspect(std::string_view justify, std::string_view bg, std::string_view fg);
    void montrer_fin();

    struct Insertion {
        long index;
        long longueur;
    };

    const tk::Interp& interp_;
    son::Sons& sons_;
    widgets::Echelle echelle_;
    // Whether the field held the lone "0" when the event being handled
    // began, and nothing has been edited since.
    bool zero_avant_ = false;
    // The event's insert into the lone "0".
    std::optional<Insertion> dans_le_zero_;
};

}  // namespace app
