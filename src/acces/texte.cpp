#include "acces/texte.hpp"

#include <algorithm>

namespace acces {

long caracteres(std::string_view utf8) {
    long n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::u32string points_de_code(std::string_view s) {
    std::u32string t;
    t.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        char32_t p = n == 1 ? c : n == 2 ? (c & 0x1Fu) : n == 3 ? (c & 0x0Fu) : (c & 0x07u);
        bool bon = n > 0 && i + n <= s.size();
        for (size_t k = 1; bon && k < n; ++k) {
            const auto suite = static_cast<unsigned char>(s[i + k]);
            bon = (suite & 0xC0) == 0x80;
            p = (p << 6) | (suite & 0x3Fu);
        }
        t.push_back(bon ? p : U'\uFFFD');
        i += bon ? n : 1;
    }
    return t;
}

std::string extrait(std::string_view s, Portion p) {
    if (p.debut < 0 || p.fin <= p.debut) return {};
    size_t i = 0;
    long k = 0;
    auto avancer = [&](long jusqua) {
        while (i < s.size() && k < jusqua) {
            ++i;
            while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
            ++k;
        }
    };
    avancer(p.debut);
    const size_t debut = i;
    avancer(p.fin);
    return std::string(s.substr(debut, i - debut));
}

namespace {

bool chiffre(char32_t c) { return c >= U'0' && c <= U'9'; }

// A blank between words and sentences.
bool blanc(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\u00A0' || (c >= U'\u2000' && c <= U'\u200B') ||
           c == U'\u202F' || c == U'\u3000';
}

// A letter or a digit: ASCII's, and beyond it every character but the
// blanks, punctuation and symbols the display may show (×, ÷, −, √, π
// is a letter).
bool de_mot(char32_t c) {
    if (c < 0x80) return chiffre(c) || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'_';
    if (c <= 0xBF || c == U'\u00D7' || c == U'\u00F7') return false;
    if (c >= U'\u2000' && c <= U'\u2BFF') return false;  // punctuation, arrows, mathematical operators
    return !blanc(c) && c != U'\uFFFD';
}

// Which characters belong to a word: letters and digits, and a point or a
// comma between two digits ("3.14" and "1,5" are one word each).
std::vector<bool> dans_mot(const std::u32string& t) {
    std::vector<bool> m(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        const bool separateur = (t[i] == U'.' || t[i] == U',') && i > 0 && i + 1 < t.size() && chiffre(t[i - 1]) &&
                                chiffre(t[i + 1]);
        m[i] = de_mot(t[i]) || separateur;
    }
    return m;
}

// A sentence ends after ".", "!", "?" or "…" that a blank or the end
// follows (the point of "3.14" ends nothing).
bool fin_de_phrase(const std::u32string& t, size_t j) {
    const char32_t c = t[j];
    return (c == U'.' || c == U'!' || c == U'?' || c == U'\u2026') && (j + 1 == t.size() || blanc(t[j + 1]));
}

// The boundaries of `limite` in `t`, in order, the two ends included.
std::vector<long> bornes(const std::u32string& t, Limite limite) {
    const long n = static_cast<long>(t.size());
    std::vector<long> b{0};
    auto ajouter = [&](long i) {
        if (i > b.back()) b.push_back(i);
    };
    switch (limite) {
        case Limite::caractere:
            for (long i = 1; i <= n; ++i) b.push_back(i);
            return b;
        case Limite::debut_mot:
        case Limite::fin_mot: {
            const std::vector<bool> m = dans_mot(t);
            for (long i = 0; i < n; ++i) {
                const auto k = static_cast<size_t>(i);
                if (limite == Limite::debut_mot && m[k] && (i == 0 || !m[k - 1])) ajouter(i);
                if (limite == Limite::fin_mot && m[k] && (i + 1 == n || !m[k + 1])) ajouter(i + 1);
            }
            break;
        }
        case Limite::debut_phrase:
        case Limite::fin_phrase:
            for (long i = 0; i < n; ++i) {
                if (!fin_de_phrase(t, static_cast<size_t>(i))) continue;
                long j = i + 1;
                if (limite == Limite::debut_phrase)
                    while (j < n && blanc(t[static_cast<size_t>(j)])) ++j;
                if (j < n) ajouter(j);
            }
            break;
        case Limite::debut_ligne:
        case Limite::fin_ligne:
            break;
    }
    ajouter(n);
    return b;
}

}  // namespace

Portion portion(const std::u32string& t, long i, Limite limite, Cote cote) {
    const long n = static_cast<long>(t.size());
    if (i < 0) return {0, 0};
    if (i > n) return {n, n};
    if (limite == Limite::caractere) {
        const long j = cote == Cote::avant ? i - 1 : cote == Cote::sur ? i : i + 1;
        if (j < 0) return {0, 0};
        if (j >= n) return {n, n};
        return {j, j + 1};
    }
    const std::vector<long> b = bornes(t, limite);
    if (b.size() < 2) return {0, 0};  // an empty text
    // The unit that holds i; at the end of the text, the last one.
    auto k = static_cast<long>(std::upper_bound(b.begin(), b.end(), i) - b.begin()) - 1;
    k = std::min(k, static_cast<long>(b.size()) - 2);
    const long j = cote == Cote::avant ? k - 1 : cote == Cote::sur ? k : k + 1;
    if (j < 0) return {0, 0};
    if (j + 1 >= static_cast<long>(b.size())) return {n, n};
    return {b[static_cast<size_t>(j)], b[static_cast<size_t>(j) + 1]};
}

Portion portion_chaine(const std::u32string& t, long i, Granularite g) {
    const long n = static_cast<long>(t.size());
    if (i < 0) return {0, 0};
    if (i > n) return {n, n};
    switch (g) {
        case Granularite::caractere:
            return portion(t, i, Limite::caractere, Cote::sur);
        case Granularite::ligne:
        case Granularite::paragraphe:
            return {0, n};
        case Granularite::mot:
        case Granularite::phrase:
            break;
    }
    // The units, without the blanks around them: the words, or the
    // sentences from their first character that is not a blank up to their
    // end.
    std::vector<Portion> unites;
    if (g == Granularite::mot) {
        const std::vector<bool> m = dans_mot(t);
        for (long k = 0; k < n; ++k) {
            if (!m[static_cast<size_t>(k)]) continue;
            long f = k;
            while (f < n && m[static_cast<size_t>(f)]) ++f;
            unites.push_back({k, f});
            k = f;
        }
    } else {
        const std::vector<long> fins = bornes(t, Limite::fin_phrase);
        for (size_t k = 0; k + 1 < fins.size(); ++k) {
            long d = fins[k];
            while (d < fins[k + 1] && blanc(t[static_cast<size_t>(d)])) ++d;
            if (d < fins[k + 1]) unites.push_back({d, fins[k + 1]});
        }
    }
    // The one that holds i, else the last one before it.
    Portion trouvee{i, i};
    for (const Portion& u : unites) {
        if (u.debut > i) break;
        trouvee = u;
    }
    return trouvee;
}

std::vector<EvenementTexte> evenements(const ChangementTexte& c) {
    std::vector<EvenementTexte> e;
    if (!c.retire.empty()) e.push_back({false, c.debut, caracteres(c.retire), c.retire});
    if (!c.insere.empty()) e.push_back({true, c.debut, caracteres(c.insere), c.insere});
    return e;
}

std::string texte_annonce(std::string_view texte) {
    const long n = caracteres(texte);
    if (n <= ANNONCE_MAX) return std::string(texte);
    // A whole number, signed or not, is told by its digits.
    const size_t signe = !texte.empty() && (texte[0] == '-' || texte[0] == '+') ? 1 : 0;
    const bool nombre = std::all_of(texte.begin() + static_cast<long>(signe), texte.end(),
                                    [](char c) { return c >= '0' && c <= '9'; });
    const long total = nombre ? n - static_cast<long>(signe) : n;
    return extrait(texte, {0, ANNONCE_DEBUT + static_cast<long>(signe)}) + " … " + std::to_string(total) +
           (nombre ? " chiffres" : " caractères");
}

}  // namespace acces
