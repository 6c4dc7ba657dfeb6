// What an insert or a deletion does to the display field's text, decided
// without a field: typing, pasting, the middle button's paste, the
// program's appends and BackSpace, with the lone "0", the selection, the
// cursor and the characters the field refuses.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/edition.hpp"

namespace {

using core::Changement;
using core::Edition;
using core::EtatChamp;
using core::Plage;
using G = Edition::Genre;

// The field's text after `c`, on a text of one-byte characters.
std::string apres(std::string texte, const Changement& c) {
    return texte.replace(static_cast<std::size_t>(c.remplacees.debut),
                         static_cast<std::size_t>(c.remplacees.fin - c.remplacees.debut), c.insere);
}

TEST(Edition, DecisionParGenre) {
    struct Cas {
        const char* nom;
        const char* texte;
        long curseur;
        std::optional<Plage> selection;
        Edition edition;
        const char* resultat;
        std::optional<long> curseur_apres;  // nothing: where the entry leaves it
    };
    const std::optional<Plage> aucune;
    const Cas cas[] = {
        // The lone "0" gives way to whatever goes in, on either side of
        // the cursor, selected or not, by any kind of insert.
        {"frappe sur le 0, curseur après", "0", 1, aucune, {G::frappe, "7"}, "7", 1},
        {"frappe sur le 0, curseur avant", "0", 0, aucune, {G::frappe, "7"}, "7", 1},
        {"0 tapé sur le 0", "0", 1, aucune, {G::frappe, "0"}, "0", 1},
        {"frappe sur le 0 choisi", "0", 0, Plage{0, 1}, {G::frappe, "."}, ".", 1},
        {"collage sur le 0", "0", 1, aucune, {G::collage, "12"}, "12", 2},
        {"clic du milieu sur le 0", "0", 0, aucune, {G::insertion, "45", 0}, "45", 2},
        {"ajout au 0", "0", 1, aucune, {G::ajout, "+"}, "+", std::nullopt},
        // Typed: at the cursor, or over a selection that holds the cursor
        // (at either end of it), not over one that does not.
        {"frappe au curseur", "12", 1, aucune, {G::frappe, "x"}, "1x2", 2},
        {"frappe au début", "12", 0, aucune, {G::frappe, "3"}, "312", 1},
        {"frappe sur le choix", "1+2*3", 2, Plage{2, 3}, {G::frappe, "40"}, "1+40*3", 4},
        {"frappe au bout du choix", "1+2*3", 3, Plage{2, 3}, {G::frappe, "7"}, "1+7*3", 3},
        {"frappe hors du choix", "1+2*3", 5, Plage{0, 1}, {G::frappe, "7"}, "1+2*37", 6},
        {"0 tapé sur 00", "00", 1, aucune, {G::frappe, "7"}, "070", 2},
        {"0 tapé sur 0.", "0.", 2, aucune, {G::frappe, "7"}, "0.7", 3},
        // Pasted: over the selection wherever the cursor is.
        {"collage hors du choix", "1+2*3", 5, Plage{2, 3}, {G::collage, "40"}, "1+40*3", 4},
        {"collage sans choix", "1+2", 1, aucune, {G::collage, "0"}, "10+2", 2},
        // The middle button's paste goes in at its gap, the selection kept.
        {"clic du milieu", "1+2", 3, Plage{0, 1}, {G::insertion, "9", 1}, "19+2", 2},
        // The program appends at the end, wherever the cursor.
        {"ajout", "10", 0, aucune, {G::ajout, "5"}, "105", std::nullopt},
        {"ajout à l'erreur", "E : Division par 0", 0, aucune, {G::ajout, "5"}, "E : Division par 05", std::nullopt},
        {"ajout au vide", "", 0, aucune, {G::ajout, "5"}, "5", std::nullopt},
        // BackSpace outside the field: the last character, if any.
        {"dernier", "123", 1, aucune, {G::dernier}, "12", std::nullopt},
        {"dernier du 0", "0", 1, aucune, {G::dernier}, "", std::nullopt},
        {"dernier du vide", "", 0, aucune, {G::dernier}, "", std::nullopt},
        // A screen reader's edit: a span replaced, inserted into or
        // deleted, the cursor after what went in, the selection ignored;
        // indexes beyond the text stand at its ends.
        {"lecteur : tout remplacé", "1+2", 1, Plage{0, 1}, {G::remplacement, "42", 0, 99}, "42", 2},
        {"lecteur : insertion", "1+2", 0, aucune, {G::remplacement, "*3", 3, 3}, "1+2*3", 5},
        {"lecteur : suppression", "1+2*3", 5, aucune, {G::remplacement, "", 1, 3}, "1*3", 1},
        {"lecteur : bornes inversées et hors du texte", "123", 0, aucune, {G::remplacement, "", 9, -4}, "", 0},
        {"lecteur : insertion dans le 0", "0", 1, aucune, {G::remplacement, "7", 1, 1}, "7", 1},
        {"lecteur : 0 supprimé", "0", 1, aucune, {G::remplacement, "", 0, 1}, "", 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string texte = c.texte;
        const EtatChamp etat{static_cast<long>(texte.size()), core::zero_seul(texte), c.curseur, c.selection};
        std::optional<Changement> changement = core::decider(etat, c.edition);
        ASSERT_TRUE(changement);
        EXPECT_EQ(apres(texte, *changement), c.resultat);
        EXPECT_EQ(changement->curseur, c.curseur_apres);
        // Nothing outside the text.
        EXPECT_LE(0, changement->remplacees.debut);
        EXPECT_LE(changement->remplacees.debut, changement->remplacees.fin);
        EXPECT_LE(changement->remplacees.fin, etat.longueur);
    }
}

TEST(Edition, CaracteresEnUtf8) {
    // Indexes count characters, not bytes.
    const EtatChamp etat{3, false, 3, std::nullopt};
    std::optional<Changement> c = core::decider(etat, {G::frappe, "é€"});
    ASSERT_TRUE(c);
    EXPECT_EQ(c->curseur, 5);
    c = core::decider(EtatChamp{2, false, 2, Plage{0, 2}}, {G::collage, "π√"});
    ASSERT_TRUE(c);
    EXPECT_EQ(c->remplacees, (Plage{0, 2}));
    EXPECT_EQ(c->curseur, 2);
    EXPECT_EQ(core::caracteres("5€π"), 3);
}

TEST(Edition, HorsDuPlanDeBaseRefuseEntier) {
    // Whatever the kind of insert, a text that holds a character beyond
    // U+FFFF, half of one (as Tcl 8.6 hands it over) or broken UTF-8 is
    // refused whole, the lone "0" included; BMP text of any kind goes in.
    const char* refuses[] = {
        "5\xF0\x9F\x98\x80",           // an emoji at the end
        "\xF0\x9D\x9F\x93",            // U+1D7D3, a digit the number reader would take for 5
        "x\xF0\x90\x8D\x88y",          // a Gothic letter in the middle
        "\xED\xA0\xBD",                // a high surrogate alone
        "a\xED\xB8\x80",               // a low surrogate alone
        "\xED\xA0\xBD\xED\xB8\x80",    // the two halves of an emoji
        "\xC3",                        // a cut sequence
    };
    for (const char* t : refuses) {
        for (G genre : {G::frappe, G::collage, G::insertion, G::ajout, G::remplacement}) {
            SCOPED_TRACE(std::string(t) + " genre " + std::to_string(static_cast<int>(genre)));
            EXPECT_FALSE(core::decider({2, false, 1, Plage{0, 1}}, {genre, t, 1}));
            EXPECT_FALSE(core::decider({1, true, 1, std::nullopt}, {genre, t, 0}));
        }
    }
    for (const char* t : {"\xEF\xBF\xBF", "€", "中", "E : Division par 0"}) EXPECT_TRUE(core::admis(t)) << t;
    EXPECT_TRUE(core::admis(std::string_view("a\0b", 3)));
}

}  // namespace
