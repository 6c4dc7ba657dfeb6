// The display's text as screen readers ask for it, without ATK or GLib:
// where a character, a word, a sentence or the line starts and ends around
// an offset, the events that one change of the text makes, and the
// announcement of a reply, shortened when it is long. Offsets count
// characters (Unicode code points) from 0, as readers count them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace acces {

// The characters from `debut` up to `fin` (excluded).
struct Portion {
    long debut = 0;
    long fin = 0;
    bool operator==(const Portion&) const = default;
};

// The number of characters of a UTF-8 text.
long caracteres(std::string_view utf8);
// A UTF-8 text as its code points (a byte that starts no character well
// formed counts as one character, U+FFFD).
std::u32string points_de_code(std::string_view utf8);
// The characters of `portion`, in UTF-8; empty outside the text.
std::string extrait(std::string_view utf8, Portion portion);

// The boundaries of ATK's text_at/before/after_offset. A "start" boundary
// gives a unit with what follows it up to the next unit (a word and its
// trailing blanks), an "end" boundary what precedes it (the blanks before a
// word, and the word). The display is one line.
enum class Limite { caractere, debut_mot, fin_mot, debut_phrase, fin_phrase, debut_ligne, fin_ligne };
// Which unit: the one before the one at the offset, at it, or after it.
enum class Cote { avant, sur, apres };

// The unit on side `cote` of offset `i` of `texte`. At the end of the text
// (i = its length) the unit "at" it is the last one, as GTK's fields answer,
// but for characters, where there is none. An offset outside the text, or a
// unit beyond its ends, gives an empty portion at the nearest end.
Portion portion(const std::u32string& texte, long i, Limite limite, Cote cote);

// The units of ATK's get_string_at_offset: the word or the sentence at the
// offset, or the one before it when the offset is not inside one (the
// blanks after a word give that word); the line and the paragraph are the
// whole text.
enum class Granularite { caractere, mot, phrase, ligne, paragraphe };
Portion portion_chaine(const std::u32string& texte, long i, Granularite granularite);

// One change of the display's text, as the window tells it: `retire` went
// from `debut`, and `insere` came in at `debut` (one of them may be empty).
struct ChangementTexte {
    long debut = 0;  // in characters
    std::string retire;
    std::string insere;
};

// An ATK text event ("text-remove", "text-insert") that a change makes:
// where, how many characters, which.
struct EvenementTexte {
    bool insertion = false;
    long debut = 0;
    long longueur = 0;
    std::string_view texte;
    bool operator==(const EvenementTexte&) const = default;
};
// The events of `changement`, the removal first; their cost follows the
// change, never the whole text.
std::vector<EvenementTexte> evenements(const ChangementTexte& changement);

// What is announced of a reply of the program: the text itself, or, past
// ANNONCE_MAX characters, its first characters and how many digits (or
// characters) it has in all: "4995010465 … 30103 chiffres". The display
// keeps the whole text for the reader's review.
inline constexpr long ANNONCE_MAX = 100;
inline constexpr long ANNONCE_DEBUT = 10;
std::string texte_annonce(std::string_view texte);

}  // namespace acces
