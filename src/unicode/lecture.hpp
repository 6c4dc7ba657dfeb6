#pragma once

// Reading UTF-8 text the Unicode way: code points, white space (the
// White_Space property) and decimal digits of any script (general category
// Nd). Each reader on top keeps its own rules for what else it accepts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace unicode {

// Unicode white space; U+FEFF (the byte order mark) is none.
bool est_blanc(char32_t c);

// A decimal digit of any script (Nd): ASCII, Arabic-Indic, Devanagari,
// fullwidth, ...
bool est_chiffre(char32_t c);

// The value 0 to 9 of a decimal digit; nothing for any other code point.
std::optional<int> valeur_chiffre(char32_t c);

// The code points of a UTF-8 text; nothing if any byte is ill-formed (or the
// text is longer than 2^31 - 1 bytes).
std::optional<std::u32string> points(std::string_view utf8);

// Whether a UTF-8 text is well formed and holds only characters of the
// Basic Multilingual Plane (U+0000 to U+FFFF). A surrogate half is
// ill-formed UTF-8, so it fails too.
bool plan_de_base(std::string_view utf8);

// The code points of a UTF-8 text, ill-formed bytes skipped. Only the first
// 2^31 - 1 bytes are read.
std::u32string points_tolerants(std::string_view utf8);

// The text without white space at either end. On UTF-8 bytes, trimming stops
// at an ill-formed byte; a text longer than 2^31 - 1 bytes comes back whole.
std::string_view sans_blancs_autour(std::string_view utf8);
std::u32string_view sans_blancs_autour(std::u32string_view s);

// A non-empty run of decimal digits (any script, mixed scripts allowed) as a
// whole number; nothing for an empty run, anything but a digit, or a value
// beyond `max`.
std::optional<std::uint64_t> lire_chiffres(std::u32string_view s, std::uint64_t max);
// The same on UTF-8, read no further than the first fault: nothing also for
// an ill-formed byte or a text longer than 2^31 - 1 bytes.
std::optional<std::uint64_t> lire_chiffres(std::string_view utf8, std::uint64_t max);

// Takes an optional "+" or "-" off the front of the text; true for "-".
// These two ASCII characters are the only signs (U+2212 MINUS SIGN is none).
template <class Car>
bool retirer_signe(std::basic_string_view<Car>& texte) {
    if (texte.empty() || (texte.front() != Car('+') && texte.front() != Car('-'))) return false;
    const bool negatif = texte.front() == Car('-');
    texte.remove_prefix(1);
    return negatif;
}

// Which decimal digits a whole number may be written with.
enum class ChiffresAdmis {
    ascii,    // "0" to "9" alone
    unicode,  // any script's (Nd), mixed scripts allowed
};

// Whether white space may surround a whole number.
enum class BlancsAdmis {
    aucun,    // none: the text is the number and nothing else
    autour,   // Unicode white space at either end is skipped
};

// What a reader of whole numbers accepts; `min` <= 0 <= `max`.
struct ReglesEntier {
    std::int64_t min;
    std::int64_t max;
    ChiffresAdmis chiffres;
    BlancsAdmis blancs;
};

// <entier> = [<blancs>] ["+" | "-"] <chiffre> {<chiffre>} [<blancs>]
// A whole number in UTF-8 ("-0" is 0); nothing for anything else, for an
// ill-formed byte, for a value outside [min, max], or for more than
// 2^31 - 1 bytes after the sign.
std::optional<std::int64_t> lire_entier(std::string_view utf8, const ReglesEntier& regles);

}  // namespace unicode
