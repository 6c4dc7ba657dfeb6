// The display's text as screen readers ask for it: the units around an
// offset (character, word, sentence, line) on ASCII and multibyte text,
// the events a change makes on a long text, and the shortened announcement
// of a long reply.
#include <gtest/gtest.h>

#include <string>

#include "acces/texte.hpp"

namespace {

using acces::Cote;
using acces::Granularite;
using acces::Limite;
using acces::Portion;

struct Cas {
    const char* texte;
    long offset;
    Limite limite;
    Cote cote;
    const char* attendu;
    long debut;
};

TEST(Texte, UnitesAutourDUnOffset) {
    using enum Cote;
    using L = Limite;
    const Cas cas[] = {
        // Characters: none at the end, none before the start.
        {"12+345", 0, L::caractere, sur, "1", 0},
        {"12+345", 5, L::caractere, sur, "5", 5},
        {"12+345", 6, L::caractere, sur, "", 6},
        {"12+345", 6, L::caractere, avant, "5", 5},
        {"12+345", 0, L::caractere, avant, "", 0},
        {"12+345", 5, L::caractere, apres, "", 6},
        // Word starts: a word and what follows it up to the next one; at
        // the end of the text, the last word.
        {"12+345", 0, L::debut_mot, sur, "12+", 0},
        {"12+345", 2, L::debut_mot, sur, "12+", 0},
        {"12+345", 3, L::debut_mot, sur, "345", 3},
        {"12+345", 6, L::debut_mot, sur, "345", 3},
        {"12+345", 4, L::debut_mot, avant, "12+", 0},
        {"12+345", 1, L::debut_mot, avant, "", 0},
        {"12+345", 1, L::debut_mot, apres, "345", 3},
        {"12+345", 4, L::debut_mot, apres, "", 6},
        {"12+345", 6, L::debut_mot, avant, "12+", 0},
        // Word ends: what precedes a word, and the word.
        {"12+345", 0, L::fin_mot, sur, "12", 0},
        {"12+345", 2, L::fin_mot, sur, "+345", 2},
        {"12+345", 1, L::fin_mot, apres, "+345", 2},
        {"E : Division par 0", 5, L::fin_mot, sur, " : Division", 1},
        // The line is the whole text; there is none before or after it.
        {"12+345", 3, L::debut_ligne, sur, "12+345", 0},
        {"12+345", 6, L::fin_ligne, sur, "12+345", 0},
        {"12+345", 3, L::debut_ligne, avant, "", 0},
        {"12+345", 3, L::debut_ligne, apres, "", 6},
        // Multibyte: offsets count characters; a comma or a point between
        // digits stays in the number; ×, € and the blanks are no letters, π
        // and é are.
        {"π×2,5 € é", 0, L::caractere, sur, "π", 0},
        {"π×2,5 € é", 1, L::caractere, apres, "2", 2},
        {"π×2,5 € é", 1, L::debut_mot, sur, "π×", 0},
        {"π×2,5 € é", 4, L::debut_mot, sur, "2,5 € ", 2},
        {"π×2,5 € é", 9, L::debut_mot, sur, "é", 8},
        {"π×2,5 € é", 8, L::debut_mot, avant, "2,5 € ", 2},
        {"π×2,5 € é", 3, L::fin_mot, sur, "×2,5", 1},
        {"π×2,5 € é", 5, L::debut_ligne, sur, "π×2,5 € é", 0},
        // Sentences end after a point, "!", "?" or "…" that a blank or the
        // end follows, not at the point of a number.
        {"Erreur. Encore 3.14 ! Fin", 3, L::debut_phrase, sur, "Erreur. ", 0},
        {"Erreur. Encore 3.14 ! Fin", 17, L::debut_phrase, sur, "Encore 3.14 ! ", 8},
        {"Erreur. Encore 3.14 ! Fin", 25, L::debut_phrase, sur, "Fin", 22},
        {"Erreur. Encore 3.14 ! Fin", 0, L::debut_phrase, apres, "Encore 3.14 ! ", 8},
        {"Erreur. Encore 3.14 ! Fin", 22, L::debut_phrase, avant, "Encore 3.14 ! ", 8},
        {"Erreur. Encore 3.14 ! Fin", 3, L::fin_phrase, sur, "Erreur.", 0},
        {"Erreur. Encore 3.14 ! Fin", 7, L::fin_phrase, sur, " Encore 3.14 !", 7},
        {"Erreur. Encore 3.14 ! Fin", 23, L::fin_phrase, sur, " Fin", 21},
        // Offsets outside the text, and an empty text: an empty unit at the
        // nearest end.
        {"12+345", -1, L::debut_mot, sur, "", 0},
        {"12+345", 2147483647, L::debut_mot, sur, "", 6},
        {"12+345", -1, L::caractere, apres, "", 0},
        {"", 0, L::debut_mot, sur, "", 0},
        {"", 0, L::caractere, sur, "", 0},
        {"", 0, L::debut_ligne, apres, "", 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string("« ") + c.texte + " » à " + std::to_string(c.offset) + ", limite " +
                     std::to_string(static_cast<int>(c.limite)) + ", côté " + std::to_string(static_cast<int>(c.cote)));
        const Portion p = acces::portion(acces::points_de_code(c.texte), c.offset, c.limite, c.cote);
        EXPECT_EQ(acces::extrait(c.texte, p), c.attendu);
        EXPECT_EQ(p.debut, c.debut);
        EXPECT_EQ(p.fin - p.debut, acces::caracteres(c.attendu));
    }
}

TEST(Texte, ChaineALOffset) {
    struct CasChaine {
        const char* texte;
        long offset;
        Granularite g;
        const char* attendu;
        long debut;
    };
    using G = Granularite;
    const CasChaine cas[] = {
        {"12+345", 4, G::caractere, "4", 4},
        {"12+345", 6, G::caractere, "", 6},
        // The word at the offset, else the one before it.
        {"12+345", 1, G::mot, "12", 0},
        {"12+345", 2, G::mot, "12", 0},
        {"12+345", 6, G::mot, "345", 3},
        {" 12", 0, G::mot, "", 0},
        {"π×2,5 € é", 6, G::mot, "2,5", 2},
        {"π×2,5 € é", 8, G::mot, "é", 8},
        // The sentence at the offset, without its blanks, else the one
        // before it.
        {"Erreur. Encore 3.14 ! Fin", 10, G::phrase, "Encore 3.14 !", 8},
        {"Erreur. Encore 3.14 ! Fin", 7, G::phrase, "Erreur.", 0},
        {"12+345", 2, G::ligne, "12+345", 0},
        {"π×2,5 € é", 2, G::paragraphe, "π×2,5 € é", 0},
        {"12+345", -1, G::ligne, "", 0},
        {"12+345", 99, G::mot, "", 6},
    };
    for (const CasChaine& c : cas) {
        SCOPED_TRACE(std::string("« ") + c.texte + " » à " + std::to_string(c.offset));
        const Portion p = acces::portion_chaine(acces::points_de_code(c.texte), c.offset, c.g);
        EXPECT_EQ(acces::extrait(c.texte, p), c.attendu);
        EXPECT_EQ(p.debut, c.debut);
    }
}

TEST(Texte, PointsDeCodeEtExtraits) {
    EXPECT_EQ(acces::points_de_code("aé€"), U"aé€");
    // A broken byte is one character, and the rest is read on.
    EXPECT_EQ(acces::points_de_code("a\xC3" "b\xE2\x82"), U"a\uFFFDb\uFFFD\uFFFD");
    EXPECT_EQ(acces::extrait("aé€b", {1, 3}), "é€");
    EXPECT_EQ(acces::extrait("aé€b", {2, 99}), "€b");
    EXPECT_EQ(acces::extrait("aé€b", {3, 1}), "");
    EXPECT_EQ(acces::caracteres("aé€b"), 4);
}

TEST(Texte, EvenementsDUnChangement) {
    // A key on a long display: one insertion at its end, in characters.
    const std::string long_texte(30000, '7');
    acces::ChangementTexte plus{30000, "", "+"};
    EXPECT_EQ(acces::evenements(plus), (std::vector<acces::EvenementTexte>{{true, 30000, 1, "+"}}));
    // The whole long text deleted, then a result written: the deletion
    // carries what went, the insertion what came.
    acces::ChangementTexte efface{0, long_texte, ""};
    EXPECT_EQ(acces::evenements(efface), (std::vector<acces::EvenementTexte>{{false, 0, 30000, long_texte}}));
    // Lengths in characters, a replacement removed first.
    acces::ChangementTexte remplace{3, "é€", "π√2"};
    EXPECT_EQ(acces::evenements(remplace),
              (std::vector<acces::EvenementTexte>{{false, 3, 2, "é€"}, {true, 3, 3, "π√2"}}));
    EXPECT_TRUE(acces::evenements(acces::ChangementTexte{5, "", ""}).empty());
}

TEST(Texte, AnnonceDUneReponse) {
    // Short replies whole, up to the limit.
    EXPECT_EQ(acces::texte_annonce("12"), "12");
    EXPECT_EQ(acces::texte_annonce("E : Division par 0"), "E : Division par 0");
    const std::string cent(100, '9');
    EXPECT_EQ(acces::texte_annonce(cent), cent);
    const std::string cent_e = [] {
        std::string s;
        for (int i = 0; i < 100; ++i) s += "é";
        return s;
    }();
    EXPECT_EQ(acces::texte_annonce(cent_e), cent_e);
    // Past it: the first digits, then how many there are.
    EXPECT_EQ(acces::texte_annonce(cent + "1"), "9999999999 … 101 chiffres");
    EXPECT_EQ(acces::texte_annonce("1001" + std::string(30099, '0')), "1001000000 … 30103 chiffres");
    EXPECT_EQ(acces::texte_annonce("-" + std::string(200, '7')), "-7777777777 … 200 chiffres");
    // Another long text: its first characters, then how many.
    EXPECT_EQ(acces::texte_annonce(cent_e + "+1"), "éééééééééé … 102 caractères");
    EXPECT_EQ(acces::texte_annonce(std::string(60, '1') + "." + std::string(60, '2')),
              "1111111111 … 121 caractères");
}

}  // namespace
