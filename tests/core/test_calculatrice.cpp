// The calculator's rules on a display field held in memory: the lone "0",
// clear and reset, "=", the keyboard mapping and the function keys'
// write-back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/calculatrice.hpp"
#include "core/touches.hpp"
#include "fakes.hpp"
#include "table_clavier.hpp"

namespace {

// The byte offset of character `i` of a UTF-8 text.
std::size_t octet(const std::string& t, long i) {
    // Each step passes byte o and counts down when the byte after it begins a new character, so
    // the loop stops on the first byte of character i; at the end t[o + 1] is the terminating NUL,
    // which also counts as a start. For "é5" and i = 1, the continuation byte at offset 1 is
    // skipped and 2 is returned.
    std::size_t o = 0;
    for (; o < t.size() && i > 0; ++o)
        if ((static_cast<unsigned char>(t[o + 1]) & 0xC0) != 0x80) --i;
    return o;
}

// A field in memory, which makes the changes the rule decides on UTF-8
// text, as the entry's own delete and insert do.
class ChampMemoire final : public core::Champ {
public:
    std::string texte() const override { return contenu; }
    void remplacer(std::string_view t) override {
        contenu = t;
        ++ecritures;
    }
    long longueur() const override { return core::caracteres(contenu); }
    void vider() override {
        contenu.clear();
        ++ecritures;
    }
    void changer(const core::Changement& c) override {
        // The change's start and end are character positions, turned into byte offsets so that
        // multibyte text such as "⏰" is spliced whole.
        const std::size_t debut = octet(contenu, c.remplacees.debut), fin = octet(contenu, c.remplacees.fin);
        contenu.replace(debut, fin - debut, c.insere);
        ++ecritures;
    }
    void ecrire(Aspect a, std::string_view t) override {
        // Any aspect other than chrono and alerte is recorded as normal.
        aspect = a == Aspect::chrono ? "chrono" : a == Aspect::alerte ? "alerte" : "normal";
        contenu = t;
        ++ecritures;
    }

    // Starts as "0"; each test sets its own text through preparer.
    std::string contenu = "0";
    std::string aspect = "normal";
    // The writes of the text: each one shows the end of it in the window.
    int ecritures = 0;
};

// Records each reset call in order, so tests can check that chrono comes before minuteur.
class RemisesNotees final : public core::RemiseTemps {
public:
    void reset_chrono() override { appels.push_back("chrono"); }
    void reset_minuteur() override { appels.push_back("minuteur"); }
    std::vector<std::string> appels;
};

class CalculatriceTest : public ::testing::Test {
protected:
    // The field holds `texte` in the timing look; nothing reset or played.
    void preparer(std::string_view texte) {
        champ_.contenu = texte;
        // The "chrono" look differs from what reinitialiser writes, so a test can tell whether a
        // step changed the look; counters and records are emptied so only the step under test
        // shows.
        champ_.aspect = "chrono";
        champ_.ecritures = 0;
        remises_.appels.clear();
        sons_.joues.clear();
    }
    // The resets expected from a full clear, in their required order.
    std::vector<std::string> deux_remises() const { return {"chrono", "minuteur"}; }

    ChampMemoire champ_;
    RemisesNotees remises_;
    test::SonsEnregistres sons_;
    // Built from the three members above, which must be constructed first; members are built in
    // declaration order.
    core::Calculatrice calculatrice_{champ_, remises_, sons_};
};

TEST_F(CalculatriceTest, AjouterRegleDuZeroSeul) {
    struct Cas {
        const char *avant, *ajout, *apres;
    };
    // Only the exact text "0" is replaced: "00", " 0", "-0" and an error text ending in 0 get the
    // new text appended, while "0" plus "0" stays "0" yet still counts one write.
    const Cas cas[] = {
        {"0", "7", "7"},       {"0", "0", "0"},     {"0", ".", "."},     {"0", "+", "+"},
        {"0.", "5", "0.5"},    {"00", "5", "005"},  {"10", "5", "105"},  {"-0", "5", "-05"},
        {"", "5", "5"},        {" 0", "5", " 05"},  {"0 ", "5", "0 5"},
        {"E : Division par 0", "5", "E : Division par 05"},
        {"⏰ 07:30", "é", "⏰ 07:30é"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.avant) + " + " + c.ajout);
        preparer(c.avant);
        calculatrice_.ajouter(c.ajout);
        EXPECT_EQ(champ_.contenu, c.apres);
        EXPECT_EQ(champ_.ecritures, 1);
        // Appending resets nothing, changes no look and makes no sound.
        EXPECT_TRUE(remises_.appels.empty());
        EXPECT_EQ(champ_.aspect, "chrono");
        EXPECT_TRUE(sons_.joues.empty());
    }
    // A character beyond U+FFFF is refused whole, the lone "0" kept.
    preparer("0");
    calculatrice_.ajouter("5\xF0\x9F\x98\x80");
    EXPECT_EQ(champ_.contenu, "0");
    EXPECT_EQ(champ_.ecritures, 0);
    // The refusal plays the error sound and writes nothing.
    EXPECT_EQ(sons_.joues, std::vector<std::string>{"erreur"});
    // The rule of the field's whole text, which typing into it follows too.
    EXPECT_TRUE(core::zero_seul("0"));
    // "O" is the letter, so only the digit zero standing alone counts.
    for (const char* t : {"", "00", " 0", "0 ", "-0", "0.", "O"}) EXPECT_FALSE(core::zero_seul(t)) << t;
}

TEST_F(CalculatriceTest, EffacerEtReinitialiser) {
    preparer("⏰ 07:30");
    champ_.aspect = "alerte";
    // Clearing empties the field but keeps its look, here the alert one, and runs both resets,
    // chrono then minuteur.
    calculatrice_.effacer();
    EXPECT_EQ(champ_.contenu, "");
    EXPECT_EQ(champ_.aspect, "alerte");
    EXPECT_EQ(remises_.appels, deux_remises());

    preparer("7+5");
    // Resetting writes "0" in the normal look, with both resets and no sound.
    calculatrice_.reinitialiser();
    EXPECT_EQ(champ_.contenu, "0");
    EXPECT_EQ(champ_.aspect, "normal");
    EXPECT_EQ(remises_.appels, deux_remises());
    EXPECT_TRUE(sons_.joues.empty());
}

TEST_F(CalculatriceTest, ZeroDeDepartSeulementDansLeVide) {
    // After loading, an empty field gets its "0"; an alarm's alert that
    // rang while loading stands alone.
    struct Cas {
        const char *avant, *apres;
    };
    for (const Cas& c : {Cas{"", "0"}, Cas{"⏰ 07:30", "⏰ 07:30"}, Cas{"0", "0"}}) {
        SCOPED_TRACE(c.avant);
        preparer(c.avant);
        calculatrice_.zero_de_depart();
        EXPECT_EQ(champ_.contenu, c.apres);
        EXPECT_EQ(champ_.aspect, "chrono");
        // Neither case runs a reset.
        EXPECT_TRUE(remises_.appels.empty());
    }
}

TEST_F(CalculatriceTest, EgalResultatsEtEchecs) {
    struct Cas {
        const char *avant, *apres;
        bool echec;
    };
    // A whole-number result prints with no ".0" and at full size, as 2**100 shows; a division
    // gives a double, hence "2.0", and other results are rounded to four decimals ("2/3" gives
    // 0.6667). Every failure, empty or malformed text included, shows the same message.
    const Cas cas[] = {
        {"7/2", "3.5", false},   {"6/3", "2.0", false},    {"1/3", "0.3333", false}, {"2/3", "0.6667", false},
        {"0.1+0.2", "0.3", false}, {"-7*6", "-42", false}, {"2**100", "1267650600228229401496703205376", false},
        {"2/0", "E : Division par 0", true}, {"", "E : Division par 0", true},
        {"abc", "E : Division par 0", true}, {"7+", "E : Division par 0", true},
        {"E : Division par 0", "E : Division par 0", true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string("« ") + c.avant + " »");
        preparer(c.avant);
        calculatrice_.appuyer("=");
        EXPECT_EQ(champ_.contenu, c.apres);
        EXPECT_EQ(champ_.ecritures, 1);  // cleared and written at once
        std::vector<std::string> sons{"clic"};
        if (c.echec) sons.push_back("erreur");
        // The click always sounds first; a failure adds the error sound after it.
        EXPECT_EQ(sons_.joues, sons);
        // Both are reset, and the look stays.
        EXPECT_EQ(remises_.appels, deux_remises());
        EXPECT_EQ(champ_.aspect, "chrono");
    }
}

TEST_F(CalculatriceTest, ToucheDuPave) {
    // Every key but "=" is appended, with the click.
    for (std::string_view touche : core::boutons) {
        // "=" evaluates instead of appending, so it is left out here.
        if (touche == "=") continue;
        SCOPED_TRACE(std::string(touche));
        preparer("1");
        calculatrice_.appuyer(touche);
        EXPECT_EQ(champ_.contenu, "1" + std::string(touche));
        EXPECT_EQ(sons_.joues, std::vector<std::string>{"clic"});
        EXPECT_TRUE(remises_.appels.empty());
    }
    // On a lone "0" a key replaces it instead, as ajouter does.
    preparer("0");
    calculatrice_.appuyer(".");
    EXPECT_EQ(champ_.contenu, ".");
}

TEST_F(CalculatriceTest, TableDuClavier) {
    for (const test::CasClavier& c : test::TABLE_CLAVIER) {
        SCOPED_TRACE(std::string(c.keysym) + " sur « " + c.avant + " »");
        preparer(c.avant);
        // With false the key comes from outside the field, so the calculator itself types, deletes
        // or resets as the table says.
        calculatrice_.clavier(c.keysym, false);
        EXPECT_EQ(champ_.contenu, c.apres);
        EXPECT_EQ(champ_.aspect, c.reinitialise ? "normal" : "chrono");
        EXPECT_EQ(sons_.joues, c.clic ? std::vector<std::string>{"clic"} : std::vector<std::string>{});
    }
}

TEST_F(CalculatriceTest, ClavierDansLeChamp) {
    // In the field, whose own editing has typed or deleted already, only
    // "=" and the reset act.
    struct Cas {
        const char *keysym, *avant, *apres;
        bool clic, reinitialise;
    };
    // Digits, operators and BackSpace change nothing; Return and KP_Enter evaluate with a click;
    // Escape and Delete reset to "0" in the normal look without a click.
    const Cas cas[] = {
        {"KP_3", "12", "12", false, false},        {"plus", "12", "12", false, false},
        {"BackSpace", "12", "12", false, false},   {"Return", "1+2", "3", true, false},
        {"KP_Enter", "1+2", "3", true, false},     {"Escape", "1+2", "0", false, true},
        {"Delete", "1+2", "0", false, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.keysym) + " sur « " + c.avant + " »");
        preparer(c.avant);
        calculatrice_.clavier(c.keysym, true);
        EXPECT_EQ(champ_.contenu, c.apres);
        EXPECT_EQ(champ_.aspect, c.reinitialise ? "normal" : "chrono");
        EXPECT_EQ(sons_.joues, c.clic ? std::vector<std::string>{"clic"} : std::vector<std::string>{});
    }
}

TEST_F(CalculatriceTest, TouchesDeFonction) {
    using F = calc::Fonction;
    using U = calc::Unite;
    struct Cas {
        const char* avant;
        F fonction;
        U unite;
        const char* apres;
        bool son;
    };
    // Trailing zeros go, as "0.301" for log10 2 shows; squaring 1e155 overflows to a silent
    // "Erreur", while a negative root and a logarithm of zero or less show their own texts with
    // the error sound.
    const Cas cas[] = {
        {"2", F::racine, U::degres, "1.4142", false},
        {"10", F::ln, U::degres, "2.3026", false},
        {"2", F::log10, U::degres, "0.301", false},
        {"1.15", F::carre, U::degres, "1.32", false},
        {"1e154", F::carre, U::degres, "1e+308", false},
        {"1e155", F::carre, U::degres, "Erreur", false},
        {"-0", F::racine, U::degres, "-0.0", false},
        {"inf", F::ln, U::degres, "Inf", false},
        {"-nan", F::cosinus, U::degres, "-NaN", false},
        {"30", F::sinus, U::degres, "0.5", false},
        {"360", F::sinus, U::degres, "-0.0", false},
        {"180", F::cosinus, U::degres, "-1.0", false},
        {"90", F::sinus, U::radians, "0.894", false},
        {"1", F::sinus, U::radians, "0.8415", false},
        {"3.1416", F::cosinus, U::radians, "-1.0", false},
        {"90", F::sinus, U::degres, "1.0", false},
        {"inf", F::sinus, U::degres, "Erreur", false},
        {"-1", F::racine, U::degres, "E: <0", true},
        {"0", F::ln, U::degres, "E: ≤ 0", true},
        {"-0", F::log10, U::degres, "E: ≤ 0", true},
        // The unit is only for Sin and Cos.
        {"100", F::log10, U::radians, "2.0", false},
        // Texts that are not numbers: each key's own failure.
        {"", F::carre, U::degres, "Erreur", false},
        {"7+5", F::racine, U::degres, "E: <0", true},
        {"E : Division par 0", F::ln, U::degres, "E: ≤ 0", true},
        {"⏱ 00:05.3", F::log10, U::degres, "E: ≤ 0", true},
        {"⏳ 03.14", F::sinus, U::radians, "Erreur", false},
        {"Erreur", F::cosinus, U::degres, "Erreur", false},
        {"⏰ 07:30", F::carre, U::degres, "Erreur", false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string("«") + c.avant + "» " + std::to_string(static_cast<int>(c.fonction)) +
                     (c.unite == U::degres ? " degrés" : " radians"));
        // The unit is set before preparer, which does not touch it, and every case sets it, so
        // none depends on the one before.
        calculatrice_.choisir_unite(c.unite);
        preparer(c.avant);
        calculatrice_.appliquer(c.fonction);
        EXPECT_EQ(champ_.contenu, c.apres);
        EXPECT_EQ(champ_.ecritures, 1);
        // Cleared once, on success as on failure; the look stays.
        EXPECT_EQ(remises_.appels, deux_remises());
        EXPECT_EQ(champ_.aspect, "chrono");
        EXPECT_EQ(sons_.joues, c.son ? std::vector<std::string>{"erreur"} : std::vector<std::string>{});
    }
}

TEST_F(CalculatriceTest, PiEffaceSeulementUnZeroSeul) {
    struct Cas {
        const char* avant;
        const char* apres;
        bool remise;
    };
    // Pi replaces only a lone "0", and only then do both resets run; any other text, error texts
    // included, gets 3.1416 appended with no reset.
    const Cas cas[] = {
        {"0", "3.1416", true},          {"2*", "2*3.1416", false},    {"5", "53.1416", false},
        {"", "3.1416", false},          {"00", "003.1416", false},    {" 0", " 03.1416", false},
        {"Erreur", "Erreur3.1416", false}, {"7+5", "7+53.1416", false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.avant);
        preparer(c.avant);
        calculatrice_.inserer_pi();
        EXPECT_EQ(champ_.contenu, c.apres);
        EXPECT_EQ(champ_.ecritures, 1);
        EXPECT_EQ(remises_.appels, c.remise ? deux_remises() : std::vector<std::string>{});
        // Pi never makes a sound.
        EXPECT_TRUE(sons_.joues.empty());
    }
}

TEST_F(CalculatriceTest, DeEchecsAvecLeSonDErreur) {
    struct Cas {
        const char* avant;
        const char* apres;
    };
    // Every case fails with the error sound: numbers below 1, -inf among them, give "Erreur < 1",
    // while inf, NaN and non-numbers give "Erreur".
    const Cas cas[] = {
        {"0.5", "Erreur < 1"}, {"-3", "Erreur < 1"}, {"-inf", "Erreur < 1"}, {"", "Erreur"},
        {"nan", "Erreur"},     {"inf", "Erreur"},    {"Inf", "Erreur"},      {"7+5", "Erreur"},
        {"⏱ 00:05.3", "Erreur"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.avant);
        preparer(c.avant);
        calculatrice_.hasard();
        EXPECT_EQ(champ_.contenu, c.apres);
        // Both resets run even though hasard fails.
        EXPECT_EQ(remises_.appels, deux_remises());
        EXPECT_EQ(sons_.joues, std::vector<std::string>{"erreur"});
    }
}

}  // namespace
