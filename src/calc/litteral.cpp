/*
 * Scans decimal literals into a Litteral and derives their values. lire_litteral calls lire_suite
 * for the integer, fraction and exponent runs and keeps them as string_views into the scanned
 * text, so that text must outlive the Litteral. valeur_decimale keeps only the significant digits
 * and a decimal exponent, settles values far out of range at once, and hands the rest to
 * from_chars as "d.ddde<E>". valeur_entiere parses only the integer run.
 */
#include "litteral.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace calc::detail {
namespace {

// <suite> = chiffre { ["_"] chiffre }
// Gives the index past the run (== pos when there is no digit there), or
// empty when an underscore is not followed by a digit.
std::optional<std::size_t> lire_suite(std::string_view t, std::size_t pos) {
    // With no digit at pos the run is empty and pos comes back unchanged. This is not an error:
    // the caller decides whether a run was required.
    if (pos >= t.size() || !est_chiffre_ascii(t[pos])) return pos;
    ++pos;
    while (pos < t.size()) {
        if (est_chiffre_ascii(t[pos])) {
            ++pos;
        } else if (t[pos] == '_') {
            // A trailing or doubled underscore fails the whole literal rather than ending it. For
            // "1_2a" pos goes 0, 1, 3 and stops at 'a'; for "1__2" the result is empty.
            if (pos + 1 >= t.size() || !est_chiffre_ascii(t[pos + 1])) return std::nullopt;
            pos += 2;
        } else {
            break;
        }
    }
    return pos;
}

std::size_t compter_chiffres(std::string_view suite) {
    std::size_t n = 0;
    // Underscores do not count: "1_000" has 4 digits.
    for (char c : suite) n += est_chiffre_ascii(c);
    return n;
}

// The exponent's value, saturated far beyond any double's range.
long long valeur_exposant(std::string_view suite) {
    constexpr long long SATURATION = 1'000'000'000;
    long long v = 0;
    for (char c : suite) {
        if (!est_chiffre_ascii(c)) continue;
        v = v * 10 + (c - '0');
        // Checking after each step keeps v at most 1e9 before the next multiplication, so v * 10 +
        // 9 cannot overflow.
        if (v > SATURATION) return SATURATION;
    }
    return v;
}

}  // namespace

std::optional<Litteral> lire_litteral(std::string_view t, std::size_t debut) {
    Litteral l;
    auto fin_entier = lire_suite(t, debut);
    if (!fin_entier) return std::nullopt;
    l.entier = t.substr(debut, *fin_entier - debut);
    std::size_t pos = *fin_entier;
    // The integer run may be empty (".5"), and so may the fraction ("5.").
    if (pos < t.size() && t[pos] == '.') {
        l.point = true;
        auto fin_fraction = lire_suite(t, pos + 1);
        if (!fin_fraction) return std::nullopt;
        l.fraction = t.substr(pos + 1, *fin_fraction - pos - 1);
        pos = *fin_fraction;
    }
    // Rejects a lone "." and text with no digit at all.
    if (l.entier.empty() && l.fraction.empty()) return std::nullopt;
    if (pos < t.size() && (t[pos] == 'e' || t[pos] == 'E')) {
        l.a_exposant = true;
        ++pos;
        if (pos < t.size() && (t[pos] == '+' || t[pos] == '-')) {
            l.exposant_negatif = t[pos] == '-';
            ++pos;
        }
        auto fin_exposant = lire_suite(t, pos);
        // An "e" must be followed by at least one digit, so "1e" and "1e+" fail instead of
        // stopping before the "e".
        if (!fin_exposant || *fin_exposant == pos) return std::nullopt;
        l.exposant = t.substr(pos, *fin_exposant - pos);
        pos = *fin_exposant;
    }
    l.fin = pos;
    l.chiffres = compter_chiffres(l.entier) + compter_chiffres(l.fraction) +
                 compter_chiffres(l.exposant);
    return l;
}

double valeur_decimale(const Litteral& l) {
    // Significant digits (leading zeros dropped) and the decimal exponent E of
    // the first one, so that the value is d1.d2d3... * 10^E.
    std::string chiffres;
    chiffres.reserve(l.entier.size() + l.fraction.size() + 24);
    long long e = 0;
    long long chiffres_entiers = 0;
    for (char c : l.entier) {
        // Leading zeros of the integer part are dropped until the first nonzero digit.
        if (!est_chiffre_ascii(c) || (chiffres.empty() && c == '0')) continue;
        chiffres.push_back(c);
    }
    chiffres_entiers = static_cast<long long>(chiffres.size());
    long long zeros_en_tete = 0;
    for (char c : l.fraction) {
        if (!est_chiffre_ascii(c)) continue;
        // Zeros before the first significant fraction digit only move the exponent.
        if (chiffres.empty() && c == '0') {
            ++zeros_en_tete;
            continue;
        }
        chiffres.push_back(c);
    }
    while (!chiffres.empty() && chiffres.back() == '0') chiffres.pop_back();
    if (chiffres.empty()) return 0.0;

    // For "0.00123" there are no integer digits and 2 leading fraction zeros, so E = -3 and the
    // value is 1.23e-3.
    e = chiffres_entiers > 0 ? chiffres_entiers - 1 : -(zeros_en_tete + 1);
    long long exposant = valeur_exposant(l.exposant);
    e += l.exposant_negatif ? -exposant : exposant;

    // Beyond these, the value is certainly above the largest double
    // (1.8e308) or below half the smallest subnormal (2.5e-324).
    if (e > 309) return std::numeric_limits<double>::infinity();
    if (e < -325) return 0.0;

    // Rewrite as "d.ddd...e<E>" for the correctly rounded conversion.
    std::string texte;
    texte.reserve(chiffres.size() + 8);
    // The first significant digit, a point, then the rest, followed by the exponent.
    texte.push_back(chiffres[0]);
    if (chiffres.size() > 1) {
        texte.push_back('.');
        texte.append(chiffres, 1);
    }
    texte.push_back('e');
    texte.append(std::to_string(e));

    double valeur = 0.0;
    auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur,
                                         std::chars_format::scientific);
    (void)fin;
    // When from_chars reports an out-of-range result, a positive exponent means overflow to +inf
    // and any other means underflow to +0.0.
    if (erreur == std::errc::result_out_of_range)
        return e > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return valeur;
}

std::optional<mpz_class> valeur_entiere(const Litteral& l) {
    std::string chiffres;
    chiffres.reserve(l.entier.size());
    for (char c : l.entier)
        if (est_chiffre_ascii(c)) chiffres.push_back(c);
    mpz_class z;
    // Empty when the integer run has no digits, as in ".5".
    if (chiffres.empty() || mpz_set_str(z.get_mpz_t(), chiffres.c_str(), 10) != 0)
        return std::nullopt;
    return z;
}

}  // namespace calc::detail
