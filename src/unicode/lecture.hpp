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

}  // namespace unicode
