/*
 * Decides, from a field's state and one requested edit, which span is replaced, by what text, and
 * where the cursor goes, without touching the field. Deleting the last character is settled first
 * and is never refused. Every insert is then checked by admis, and a lone "0" gives way to any
 * insert before the cursor or selection is looked at.
 */
#include "core/edition.hpp"

#include <utility>

#include "unicode/lecture.hpp"

namespace core {

bool admis(std::string_view texte) { return unicode::plan_de_base(texte); }

long caracteres(std::string_view utf8) {
    long n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::optional<Changement> decider(const EtatChamp& champ, const Edition& edition) {
    using G = Edition::Genre;
    if (edition.genre == G::dernier) {
        // On an empty field nothing goes.
        const long dernier = champ.longueur > 0 ? champ.longueur - 1 : 0;
        return Changement{{dernier, champ.longueur}, {}, std::nullopt};
    }
    if (!admis(edition.texte)) return std::nullopt;
    const long n = caracteres(edition.texte);
    if (edition.genre == G::remplacement) {
        // Indexes are clamped to 0..longueur and then ordered: on a 3-character field, index 5 and
        // fin -1 become {3,0}, swapped to {0,3}.
        const auto borne = [&](long i) { return i < 0 ? 0 : i > champ.longueur ? champ.longueur : i; };
        Plage p{borne(edition.index), borne(edition.fin)};
        if (p.fin < p.debut) std::swap(p.debut, p.fin);
        // Into the lone "0", a text replaces it; a deletion deletes.
        if (champ.zero_seul && n > 0) p = {0, champ.longueur};
        return Changement{p, edition.texte, p.debut + n};
    }
    // An append leaves the cursor to the entry; other inserts put it at n, after the text, which
    // now starts at 0.
    if (champ.zero_seul)
        return Changement{{0, champ.longueur}, edition.texte,
                          edition.genre == G::ajout ? std::nullopt : std::optional<long>(n)};

    const std::optional<Plage>& s = champ.selection;
    switch (edition.genre) {
        case G::frappe:
            if (s && s->debut <= champ.curseur && champ.curseur <= s->fin)
                return Changement{*s, edition.texte, s->debut + n};
            return Changement{{champ.curseur, champ.curseur}, edition.texte, champ.curseur + n};
        case G::collage:
            if (s) return Changement{*s, edition.texte, s->debut + n};
            return Changement{{champ.curseur, champ.curseur}, edition.texte, champ.curseur + n};
        case G::insertion:
            return Changement{{edition.index, edition.index}, edition.texte, edition.index + n};
        case G::ajout:
        case G::dernier:
        case G::remplacement:
            break;
    }
    // An append goes at the end, with the cursor left where the entry puts it.
    return Changement{{champ.longueur, champ.longueur}, edition.texte, std::nullopt};
}

}  // namespace core
