// The Unicode reader: blanks and digits of several scripts, ill-formed
// UTF-8, trimming, and runs of digits up to their bound.
#include "unicode/lecture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace unicode {
namespace {

constexpr std::uint64_t U64_MAX = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t I64_MAX = std::numeric_limits<std::int64_t>::max();

struct Point {
    char32_t c;
    bool blanc;
    int chiffre;  // -1: no decimal digit
};

TEST(Unicode, BlancsEtChiffres) {
    const std::vector<Point> cas = {
        {U' ', true, -1},         {U'\t', true, -1},       {U'\n', true, -1},
        {U'\u0085', true, -1},    // NEXT LINE
        {U'\u00A0', true, -1},    // NO-BREAK SPACE
        {U'\u2003', true, -1},    // EM SPACE
        {U'\u202F', true, -1},    // NARROW NO-BREAK SPACE
        {U'\u3000', true, -1},    // IDEOGRAPHIC SPACE
        {U'\uFEFF', false, -1},   // byte order mark: no white space
        {U'\u200B', false, -1},   // ZERO WIDTH SPACE: no white space either
        {U'0', false, 0},         {U'9', false, 9},
        {U'\u0663', false, 3},    // ARABIC-INDIC DIGIT THREE
        {U'\u06F5', false, 5},    // EXTENDED ARABIC-INDIC DIGIT FIVE
        {U'\u0969', false, 3},    // DEVANAGARI DIGIT THREE
        {U'\uFF10', false, 0},    // FULLWIDTH DIGIT ZERO
        {U'\uFF19', false, 9},    // FULLWIDTH DIGIT NINE
        {U'\U0001D7CF', false, 1},  // MATHEMATICAL BOLD DIGIT ONE
        {U'\u00B2', false, -1},   // SUPERSCRIPT TWO: a number, no decimal digit
        {U'\u2163', false, -1},   // ROMAN NUMERAL FOUR
        {U'\u4E09', false, -1},   // CJK "three"
        {U'a', false, -1},        {U':', false, -1},
        {char32_t{0x110000}, false, -1}, {char32_t{0xFFFFFFFF}, false, -1},
    };
    for (const auto& [c, blanc, chiffre] : cas) {
        SCOPED_TRACE(static_cast<std::uint32_t>(c));
        EXPECT_EQ(est_blanc(c), blanc);
        EXPECT_EQ(est_chiffre(c), chiffre >= 0);
        EXPECT_EQ(valeur_chiffre(c), chiffre >= 0 ? std::optional<int>(chiffre) : std::nullopt);
    }
}

struct Decodage {
    std::string utf8;
    std::optional<std::u32string> strict;
    std::u32string tolerant;
    bool plan_de_base;  // well formed, and nothing beyond U+FFFF
};

TEST(Unicode, Decodage) {
    const std::vector<Decodage> cas = {
        {"", U"", U"", true},
        {"a1:", U"a1:", U"a1:", true},
        {std::string("a\0b", 3), std::u32string(U"a\0b", 3), std::u32string(U"a\0b", 3), true},
        {"\xD9\xA3\xE0\xA5\xA9\xEF\xBC\x99", U"\u0663\u0969\uFF19", U"\u0663\u0969\uFF19", true},
        {"\xEF\xBF\xBF", U"\uFFFF", U"\uFFFF", true},                  // the plane's last code point
        {"\xF0\x90\x80\x80", U"\U00010000", U"\U00010000", false},    // the next one
        {"\xF0\x9D\x9F\x8F", U"\U0001D7CF", U"\U0001D7CF", false},
        {"1\xC3", std::nullopt, U"1", false},                    // truncated sequence
        {"a\xFF" "b", std::nullopt, U"ab", false},               // byte never used in UTF-8
        {"\xC0\xAF" "1", std::nullopt, U"1", false},             // overlong "/"
        {"\xED\xA0\x80" "2", std::nullopt, U"2", false},         // surrogate U+D800
        {"\xF4\x90\x80\x80", std::nullopt, U"", false},          // beyond U+10FFFF
        {"\xF0\x9F\x98" "x", std::nullopt, U"x", false},         // truncated four-byte sequence
        {"\x80" "3", std::nullopt, U"3", false},                 // lone continuation byte
    };
    for (const auto& [utf8, strict, tolerant, bmp] : cas) {
        SCOPED_TRACE(utf8);
        EXPECT_EQ(points(utf8), strict);
        EXPECT_EQ(points_tolerants(utf8), tolerant);
        EXPECT_EQ(plan_de_base(utf8), bmp);
    }
}

TEST(Unicode, SansBlancsAutour) {
    const std::vector<std::pair<std::string, std::string>> cas = {
        {"", ""},
        {" \t\n", ""},
        {"  a b  ", "a b"},
        {"\xC2\xA0" "12\xE3\x80\x80", "12"},                      // U+00A0, U+3000
        {"\xE2\x80\x83" "x\xE2\x80\x83\xE2\x80\x83", "x"},        // U+2003
        {"\xEF\xBB\xBF" "1\xEF\xBB\xBF", "\xEF\xBB\xBF" "1\xEF\xBB\xBF"},  // U+FEFF stays
        {" \xFF 1 \xFF ", "\xFF 1 \xFF"},                         // trimming stops at a bad byte
        {"\xC2 1", "\xC2 1"},                                     // truncated sequence first
        {"1\xE3\x80", "1\xE3\x80"},                               // truncated U+3000 last
        {" \xD9\xA1 ", "\xD9\xA1"},
    };
    for (const auto& [texte, attendu] : cas) {
        SCOPED_TRACE(texte);
        EXPECT_EQ(sans_blancs_autour(std::string_view(texte)), attendu);
    }
    EXPECT_EQ(sans_blancs_autour(std::u32string_view(U"\u3000\uFEFF1 2\u2003\u00A0")), U"\uFEFF1 2");
    EXPECT_EQ(sans_blancs_autour(std::u32string_view(U"\u2003 \t")), U"");
}

struct Chiffres {
    std::string utf8;
    std::uint64_t max;
    std::optional<std::uint64_t> attendu;
};

TEST(Unicode, LireChiffres) {
    const std::vector<Chiffres> cas = {
        {"0", U64_MAX, 0},
        {"007", U64_MAX, 7},
        {std::string(40, '0') + "1", 1, 1},                           // zeros never overflow
        {"\xD9\xA1\xD9\xA2\xD9\xA3", U64_MAX, 123},                    // Arabic-Indic
        {"\xE0\xA5\xAA\xE0\xA5\xA8", U64_MAX, 42},                     // Devanagari
        {"\xEF\xBC\x92\xEF\xBC\x90\xEF\xBC\x92\xEF\xBC\x96", U64_MAX, 2026},  // fullwidth
        {"1\xD9\xA2\xE0\xA5\xA9\xEF\xBC\x94", U64_MAX, 1234},          // four scripts in one run
        {"", U64_MAX, std::nullopt},
        {"+1", U64_MAX, std::nullopt},
        {"-1", U64_MAX, std::nullopt},
        {"1 2", U64_MAX, std::nullopt},
        {" 1", U64_MAX, std::nullopt},
        {"1a", U64_MAX, std::nullopt},
        {"\xC2\xB2", U64_MAX, std::nullopt},                           // superscript two
        {"\xE4\xB8\x89", U64_MAX, std::nullopt},                       // CJK "three"
        // Bounds: exactly at the limit, and one past it.
        {"18446744073709551615", U64_MAX, U64_MAX},
        {"18446744073709551616", U64_MAX, std::nullopt},
        {"99999999999999999999", U64_MAX, std::nullopt},
        {"9223372036854775807", I64_MAX, I64_MAX},
        {"9223372036854775808", I64_MAX, std::nullopt},
        {"\xD9\xA9\xD9\xA2\xD9\xA2\xD9\xA3\xD9\xA3\xD9\xA7\xD9\xA2\xD9\xA0\xD9\xA3\xD9\xA6"
         "\xD9\xA8\xD9\xA5\xD9\xA4\xD9\xA7\xD9\xA7\xD9\xA5\xD9\xA8\xD9\xA0\xD9\xA8",
         I64_MAX, std::nullopt},                                        // 2^63 in Arabic-Indic
        {"2147483648", 2147483648u, 2147483648u},
        {"2147483649", 2147483648u, std::nullopt},
        {"0", 0, 0},
        {"1", 0, std::nullopt},
        {"5", 5, 5},
        {"9", 5, std::nullopt},
        {"10", 9, std::nullopt},
    };
    for (const auto& [utf8, max, attendu] : cas) {
        SCOPED_TRACE(utf8 + " <= " + std::to_string(max));
        EXPECT_EQ(lire_chiffres(std::string_view(utf8), max), attendu);
        const auto u32 = points(utf8);
        ASSERT_TRUE(u32);
        EXPECT_EQ(lire_chiffres(std::u32string_view(*u32), max), attendu);
    }
}

TEST(Unicode, LireChiffresRefuseLeMalForme) {
    for (const std::string utf8 : {"1\xFF" "2", "12\xD9", "\xC0\xB1", "\xED\xA0\x80"}) {
        SCOPED_TRACE(utf8);
        EXPECT_EQ(lire_chiffres(std::string_view(utf8), U64_MAX), std::nullopt);
    }
}

// The rules of the readers on top: the alarm's hours and minutes (any
// script's digits, no blanks, the range of int), the countdown's stored
// duration (ASCII digits, blanks around, +-10^12) and the widest range.
constexpr std::int64_t I64_MIN = std::numeric_limits<std::int64_t>::min();
constexpr ReglesEntier ALARME{-2147483648LL, 2147483647, ChiffresAdmis::unicode, BlancsAdmis::aucun};
constexpr ReglesEntier DUREE{-1'000'000'000'000, 1'000'000'000'000, ChiffresAdmis::ascii, BlancsAdmis::autour};
constexpr ReglesEntier LARGE{I64_MIN, static_cast<std::int64_t>(I64_MAX), ChiffresAdmis::unicode,
                             BlancsAdmis::autour};

struct Entier {
    std::string utf8;
    std::optional<std::int64_t> alarme, duree, large;
};

TEST(Unicode, LireEntier) {
    const auto non = std::nullopt;
    const std::vector<Entier> cas = {
        {"0", 0, 0, 0},
        {"42", 42, 42, 42},
        {"+42", 42, 42, 42},
        {"-42", -42, -42, -42},
        {"-0", 0, 0, 0},
        {"+007", 7, 7, 7},
        // The sign: one, ASCII, in front, followed by digits.
        {"", non, non, non},
        {"+", non, non, non},
        {"-", non, non, non},
        {"+-1", non, non, non},
        {"--1", non, non, non},
        {"1-", non, non, non},
        {"- 1", non, non, non},
        {"\xE2\x88\x92" "1", non, non, non},                 // U+2212 MINUS SIGN
        {"\xEF\xBC\x8B" "1", non, non, non},                 // FULLWIDTH PLUS SIGN
        // Digits of other scripts.
        {"\xD9\xA1\xD9\xA2", 12, non, 12},                   // Arabic-Indic
        {"-\xEF\xBC\x91\xE0\xA5\xA8", -12, non, -12},       // fullwidth, Devanagari
        {"\xC2\xB2", non, non, non},                           // superscript two
        // Blanks: around only, and only where the rules allow them.
        {" 5", non, 5, 5},
        {"5\t", non, 5, 5},
        {"\xC2\xA0-5\xE3\x80\x80", non, -5, -5},              // U+00A0, U+3000
        {"- 5", non, non, non},
        {"5 5", non, non, non},
        {" ", non, non, non},
        {"\xEF\xBB\xBF" "5", non, non, non},                   // U+FEFF is no blank
        // Ill-formed UTF-8, wherever it stands.
        {"1\xFF", non, non, non},
        {"\xFF" "1", non, non, non},
        {" \xFF 1", non, non, non},
        {"-\xC0\xB1", non, non, non},                          // overlong "1"
        {"\xED\xA0\x80", non, non, non},                       // surrogate
        {std::string("1\0", 2), non, non, non},
        // Bounds, on either side: at the limit, and one past it.
        {"2147483647", 2147483647, 2147483647, 2147483647},
        {"2147483648", non, 2147483648, 2147483648},
        {"-2147483648", -2147483648LL, -2147483648LL, -2147483648LL},
        {"-2147483649", non, -2147483649LL, -2147483649LL},
        {"1000000000000", non, 1'000'000'000'000, 1'000'000'000'000},
        {"-1000000000001", non, non, -1'000'000'000'001},
        {"9223372036854775807", non, non, I64_MAX},
        {"9223372036854775808", non, non, non},
        {"-9223372036854775808", non, non, I64_MIN},
        {"-9223372036854775809", non, non, non},
        {"99999999999999999999999", non, non, non},
        {std::string(50, '0') + "1", 1, 1, 1},                  // leading zeros never overflow
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::PrintToString(c.utf8));
        EXPECT_EQ(lire_entier(c.utf8, ALARME), c.alarme);
        EXPECT_EQ(lire_entier(c.utf8, DUREE), c.duree);
        EXPECT_EQ(lire_entier(c.utf8, LARGE), c.large);
    }
}

TEST(Unicode, RetirerSigne) {
    std::string_view t = "-+1";
    EXPECT_TRUE(retirer_signe(t));
    EXPECT_EQ(t, "+1");
    EXPECT_FALSE(retirer_signe(t));
    EXPECT_EQ(t, "1");
    EXPECT_FALSE(retirer_signe(t));
    EXPECT_EQ(t, "1");
    std::u32string_view u = U"\u2212" "1";
    EXPECT_FALSE(retirer_signe(u));
    EXPECT_EQ(u.size(), 2u);
}

}  // namespace
}  // namespace unicode
