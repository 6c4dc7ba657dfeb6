// What an insert or a deletion does to the display field's text, decided
// without the field: the lone "0" that a typed, pasted or appended text
// replaces, the door that keeps characters beyond U+FFFF out, a paste over
// the selection, and where the cursor stands afterwards. Whoever holds the
// field reads what the decision needs, asks once, and applies the change.
#pragma once

#include <optional>
#include <string_view>

namespace core {

// The field's empty state, which the next text typed or appended replaces.
inline constexpr std::string_view ZERO = "0";

// Whether `texte` is the lone "0".
inline bool zero_seul(std::string_view texte) { return texte == ZERO; }

// The characters from `debut` up to `fin` (excluded), counted from 0.
struct Plage {
    long debut = 0;
    long fin = 0;
    bool operator==(const Plage&) const = default;
};

// The field as an edit finds it.
struct EtatChamp {
    long longueur = 0;        // in characters
    bool zero_seul = false;   // the whole text is the lone "0"
    long curseur = 0;         // the insertion cursor's index
    std::optional<Plage> selection;
};

// One edit asked of the field.
struct Edition {
    enum class Genre {
        // Typed at the cursor; it replaces the selection when the cursor
        // stands within it or at one of its ends.
        frappe,
        // Pasted: it replaces the selection wherever the cursor is, and
        // goes in at the cursor when nothing is selected.
        collage,
        // Put in at `index`, the selection kept (the middle button's paste).
        insertion,
        // Appended at the end by the program (the keys, a result).
        ajout,
        // The last character deleted, if there is one.
        dernier,
        // The characters from `index` up to `fin` give way to the text (a
        // screen reader's edit), the cursor after it; indexes beyond the
        // text stand at its ends.
        remplacement,
    };
    Genre genre;
    std::string_view texte = {};  // what goes in
    long index = 0;               // for `insertion` and `remplacement`
    long fin = 0;                 // for `remplacement`
};

// What an edit does: the characters of `remplacees` give way to `insere`.
// `curseur` is where the cursor then stands; nothing leaves it where the
// entry's own editing puts it (the program's writes at the end).
struct Changement {
    Plage remplacees;
    std::string_view insere;
    std::optional<long> curseur;
    bool operator==(const Changement&) const = default;
};

// Whether `texte` may go into the field at all: only characters of the
// Basic Multilingual Plane (U+0000 to U+FFFF). Tk 8.6 keeps a character
// beyond it as two halves, and an edit between them damages the entry's
// string and, later, the toolkit's memory; Tk 9.0 keeps it whole, but the
// field refuses it there too, so that the program is one whichever Tk.
bool admis(std::string_view texte);

// The change that `edition` makes on a field in state `champ`; nothing when
// the field refuses it whole (a text that is not `admis`), which leaves the
// field as it was. Into the lone "0" whatever goes in replaces it, by any
// kind of insert.
std::optional<Changement> decider(const EtatChamp& champ, const Edition& edition);

// The number of characters of a well-formed UTF-8 text.
long caracteres(std::string_view utf8);

}  // namespace core
