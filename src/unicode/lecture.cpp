/*
 * Decodes UTF-8 with ICU's U8_NEXT and U8_PREV, which index with 32-bit ints, so each byte-level
 * function refuses, clips or returns untouched any text beyond INT32_MAX bytes. Ill-formed
 * sequences decode to negative values, which the strict readers reject, points_tolerants drops and
 * blanc counts as no blank. lire_entier stacks the pieces: trimming, sign, an optional ASCII
 * check, then lire_chiffres against the bound on the sign's side.
 */
#include "unicode/lecture.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <limits>

namespace unicode {
namespace {

constexpr std::size_t OCTETS_MAX = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());

// Ill-formed bytes decode as a negative value: never a blank.
bool blanc(UChar32 c) { return c >= 0 && u_isUWhiteSpace(c); }

// v * 10 + the digit c, if c is a decimal digit and the result stays
// within max (checked without overflow).
bool ajouter_chiffre(std::uint64_t& v, char32_t c, std::uint64_t max) {
    const auto d = valeur_chiffre(c);
    if (!d) return false;
    const auto chiffre = static_cast<std::uint64_t>(*d);
    // Example with max 255: v 25 and digit 6 give (255 - 6) / 10 = 24, and 25 > 24 refuses 256;
    // digit 5 gives 25, accepted as 255. The first test keeps max - chiffre from wrapping when max
    // is below 9.
    if (chiffre > max || v > (max - chiffre) / 10) return false;
    v = v * 10 + chiffre;
    return true;
}

}  // namespace

bool est_blanc(char32_t c) { return blanc(static_cast<UChar32>(c)); }

bool est_chiffre(char32_t c) { return u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER; }

std::optional<int> valeur_chiffre(char32_t c) {
    if (!est_chiffre(c)) return std::nullopt;
    const int32_t d = u_charDigitValue(static_cast<UChar32>(c));
    if (d < 0 || d > 9) return std::nullopt;
    return d;
}

std::optional<std::u32string> points(std::string_view utf8) {
    if (utf8.size() > OCTETS_MAX) return std::nullopt;
    const auto* octets = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto n = static_cast<std::int32_t>(utf8.size());
    std::u32string r;
    // One code point per byte at most, so this reserve is never exceeded.
    r.reserve(utf8.size());
    for (std::int32_t i = 0; i < n;) {
        UChar32 c;
        U8_NEXT(octets, i, n, c);
        if (c < 0) return std::nullopt;
        r.push_back(static_cast<char32_t>(c));
    }
    return r;
}

bool plan_de_base(std::string_view utf8) {
    if (utf8.size() > OCTETS_MAX) return false;
    const auto* octets = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto n = static_cast<std::int32_t>(utf8.size());
    for (std::int32_t i = 0; i < n;) {
        UChar32 c;
        U8_NEXT(octets, i, n, c);
        if (c < 0 || c > 0xFFFF) return false;
    }
    return true;
}

std::u32string points_tolerants(std::string_view utf8) {
    const auto* octets = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto n = static_cast<std::int32_t>(std::min(utf8.size(), OCTETS_MAX));
    std::u32string r;
    for (std::int32_t i = 0; i < n;) {
        UChar32 c;
        U8_NEXT(octets, i, n, c);
        if (c >= 0) r.push_back(static_cast<char32_t>(c));
    }
    return r;
}

std::string_view sans_blancs_autour(std::string_view utf8) {
    if (utf8.size() > OCTETS_MAX) return utf8;
    const auto* octets = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto n = static_cast<std::int32_t>(utf8.size());
    std::int32_t debut = 0;
    while (debut < n) {
        std::int32_t i = debut;
        UChar32 c;
        U8_NEXT(octets, i, n, c);
        // Stops at the first non-blank or ill-formed character; an all-blank text ends with debut
        // == n and an empty view.
        if (!blanc(c)) break;
        debut = i;
    }
    std::int32_t fin = n;
    while (fin > debut) {
        std::int32_t i = fin;
        UChar32 c;
        // U8_PREV never steps below debut, so the trailing scan cannot reach into what the leading
        // scan kept.
        U8_PREV(octets, debut, i, c);
        if (!blanc(c)) break;
        fin = i;
    }
    return utf8.substr(static_cast<std::size_t>(debut), static_cast<std::size_t>(fin - debut));
}

std::u32string_view sans_blancs_autour(std::u32string_view s) {
    std::size_t debut = 0, fin = s.size();
    while (debut < fin && est_blanc(s[debut])) ++debut;
    while (fin > debut && est_blanc(s[fin - 1])) --fin;
    return s.substr(debut, fin - debut);
}

std::optional<std::uint64_t> lire_chiffres(std::u32string_view s, std::uint64_t max) {
    // An empty run is nothing, not 0: after retirer_signe, "-" and "+" reach here empty and fail.
    if (s.empty()) return std::nullopt;
    std::uint64_t v = 0;
    for (char32_t c : s)
        if (!ajouter_chiffre(v, c, max)) return std::nullopt;
    return v;
}

std::optional<std::uint64_t> lire_chiffres(std::string_view utf8, std::uint64_t max) {
    if (utf8.empty() || utf8.size() > OCTETS_MAX) return std::nullopt;
    const auto* octets = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto n = static_cast<std::int32_t>(utf8.size());
    std::uint64_t v = 0;
    for (std::int32_t i = 0; i < n;) {
        UChar32 c;
        U8_NEXT(octets, i, n, c);
        if (c < 0 || !ajouter_chiffre(v, static_cast<char32_t>(c), max)) return std::nullopt;
    }
    return v;
}

std::optional<std::int64_t> lire_entier(std::string_view utf8, const ReglesEntier& regles) {
    std::string_view t = regles.blancs == BlancsAdmis::autour ? sans_blancs_autour(utf8) : utf8;
    const bool negatif = retirer_signe(t);
    // Byte by byte: every byte of a multibyte sequence lies outside '0' to '9', whether char is
    // signed or not, so any non-ASCII digit fails here.
    if (regles.chiffres == ChiffresAdmis::ascii &&
        std::any_of(t.begin(), t.end(), [](char c) { return c < '0' || c > '9'; }))
        return std::nullopt;
    // The magnitude of min, computed without overflow even for INT64_MIN.
    const std::uint64_t max = negatif ? static_cast<std::uint64_t>(-(regles.min + 1)) + 1
                                      : static_cast<std::uint64_t>(regles.max);
    // Example: min -5 makes max 5 for "-7", which lire_chiffres refuses; "+7" is checked against
    // regles.max instead.
    const auto v = lire_chiffres(t, max);
    if (!v) return std::nullopt;
    // v never exceeds regles.max here, so the cast to signed cannot overflow.
    if (!negatif) return static_cast<std::int64_t>(*v);
    // Negating v - 1 and subtracting one avoids negating 2^63: with min INT64_MIN, a magnitude of
    // 2^63 becomes -(2^63 - 1) - 1, INT64_MIN; "-0" gives 0.
    return *v == 0 ? 0 : -static_cast<std::int64_t>(*v - 1) - 1;
}

}  // namespace unicode
