// The display field: its options, its looks and the edit operations.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "acces/modele.hpp"

#include "app_fixture.hpp"

namespace {

using test::AppTest;

TEST_F(AppTest, ChampAuDemarrage) {
    demarrer();
    EXPECT_EQ(texte(), "0");
    EXPECT_EQ(option_ecran("-justify"), "right");
    EXPECT_EQ(option_ecran("-bg"), "#DFFFE1");
    EXPECT_EQ(option_ecran("-fg"), "black");
    EXPECT_EQ(option_ecran("-bd"), "4");
    EXPECT_EQ(option_ecran("-relief"), "sunken");
    EXPECT_EQ(option_ecran("-width"), "20");
    EXPECT_EQ(option_ecran("-state"), "normal");
    std::string police = option_ecran("-font");
    EXPECT_EQ(tcl({"font", "actual", police, "-family"}), "DejaVu Sans");
    EXPECT_EQ(tcl({"font", "actual", police, "-size"}), "16");
}

TEST_F(AppTest, AjouterRegleDuZeroSeul) {
    demarrer();
    // The rule's table runs on a field in memory (tests/core); here, that
    // the calculator reads and writes the entry's own text.
    struct Cas {
        const char *avant, *ajout, *apres;
    };
    const Cas cas[] = {
        {"0", "7", "7"}, {"10", "5", "105"}, {"⏰ 07:30", "é", "⏰ 07:30é"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.avant) + " + " + c.ajout);
        ecran().remplacer(c.avant);
        calculatrice().ajouter(c.ajout);
        EXPECT_EQ(texte(), c.apres);
    }
}

TEST_F(AppTest, TexteDuProgrammeIntact) {
    demarrer();
    // NUL and accented text go through Tk and come back as UTF-8.
    const std::string s = std::string("a\xC3\xA9") + std::string(1, '\0') + "b\xE2\x82\xAC";
    ecran().remplacer(s);
    EXPECT_EQ(texte(), s);
    // Tcl syntax in the text is only text.
    ecran().remplacer("[destroy .] $x {");
    EXPECT_EQ(texte(), "[destroy .] $x {");
    EXPECT_TRUE(interp_->existe("."));
}

TEST_F(AppTest, HorsDuPlanDeBaseRefuseEntier) {
    demarrer();
    // Whoever inserts it, a text holding a character beyond U+FFFF, or half
    // of one, is refused whole: the field stays as it was, and the error
    // sound plays once.
    struct Cas {
        const char* nom;
        std::function<void()> inserer;
    };
    const Cas cas[] = {
        {"emoji à la fin", [&] { ecran().inserer_fin("5\xF0\x9F\x98\x80"); }},
        {"chiffre mathématique au début", [&] { ecran().inserer_debut("\xF0\x9D\x9F\x93"); }},  // U+1D7D3
        {"écriture gotique au milieu", [&] { tcl({".ecran", "insert", 1, "x\xF0\x90\x8D\x88y"}); }},
        {"moitié haute seule", [&] { tcl({"eval", ".ecran insert end \\uD83D"}); }},
        {"moitié basse seule", [&] { tcl({"eval", ".ecran insert 0 a\\uDE00"}); }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ecran().remplacer("12");
        tcl({".ecran", "selection", "range", 0, 1});
        vider_journal();
        c.inserer();
        EXPECT_EQ(texte(), "12");
        EXPECT_EQ(tcl({".ecran", "selection", "present"}), "1");
        EXPECT_EQ(attendre_journal(1), std::vector<std::string>{ligne_son("erreur")});
        // Tk turns its check off when the check fails: it is still on.
        EXPECT_EQ(option_ecran("-validate"), "key");
    }
}

TEST_F(AppTest, ChaqueEcritureDitSonChangement) {
    demarrer();
    // While a screen reader listens, each insert and deletion, whoever
    // makes it, is told before the entry makes it: where, in characters,
    // what went and what came. Nothing is told for a refused insert.
    struct Vu {
        long debut;
        std::string retire, insere;
        bool operator==(const Vu&) const = default;
    };
    std::vector<Vu> vus;
    acces::Modele& modele = application_->modele();
    modele.quand_texte_va_changer = [&](const std::string& chemin, acces::ChangementTexte c) {
        EXPECT_EQ(chemin, app::Ecran::CHEMIN);
        vus.push_back({c.debut, c.retire, c.insere});
    };
    const std::string long_texte = "é" + std::string(29999, '7');
    ecran().remplacer(long_texte);
    calculatrice().ajouter("+");
    ecran().supprimer_dernier();
    EXPECT_TRUE(ecran().remplacer_plage(1, 3, "π"));
    EXPECT_FALSE(ecran().remplacer_plage(0, 0, "\xF0\x9F\x98\x80"));
    tcl({"focus", "-force", ".ecran"});
    tcl({".ecran", "icursor", 2});
    tcl({"event", "generate", ".ecran", "<KeyPress>", "-keysym", "BackSpace"});
    const std::vector<Vu> attendus = {
        {0, "0", ""},  {0, "", long_texte}, {30000, "", "+"}, {30000, "+", ""},
        {1, "77", ""}, {1, "", "π"},        {1, "π", ""},
    };
    EXPECT_EQ(vus, attendus);
    modele.quand_texte_va_changer = {};
    EXPECT_EQ(texte(), "é" + std::string(29997, '7'));
}

TEST_F(AppTest, EffacerGardeLAspect) {
    demarrer();
    std::vector<std::string>& appels = remises_;
    appels.clear();
    ecran().ecrire(Aspect::alerte, "⏰ 07:30");
    calculatrice().effacer();
    EXPECT_EQ(texte(), "");
    EXPECT_EQ(option_ecran("-justify"), "center");
    EXPECT_EQ(option_ecran("-bg"), "#FF4444");
    EXPECT_EQ(option_ecran("-fg"), "white");
    EXPECT_EQ(appels, (std::vector<std::string>{"chrono", "minuteur"}));
    calculatrice().ajouter("5");
    EXPECT_EQ(texte(), "5");

    appels.clear();
    calculatrice().reinitialiser();
    EXPECT_EQ(texte(), "0");
    EXPECT_EQ(option_ecran("-justify"), "right");
    EXPECT_EQ(option_ecran("-bg"), "#DFFFE1");
    EXPECT_EQ(option_ecran("-fg"), "black");
    EXPECT_EQ(appels, (std::vector<std::string>{"chrono", "minuteur"}));
    calculatrice().reinitialiser();
    EXPECT_EQ(texte(), "0");
}

TEST_F(AppTest, AspectChronoNeChangeQueLAlignement) {
    demarrer();
    ecran().ecrire(Aspect::alerte, "Temps écoulé !");
    ecran().ecrire(Aspect::chrono, "⏱ 00:00.1");
    EXPECT_EQ(texte(), "⏱ 00:00.1");
    EXPECT_EQ(option_ecran("-justify"), "center");
    EXPECT_EQ(option_ecran("-bg"), "#FF4444");
    ecran().ecrire(Aspect::normal, "0");
    ecran().ecrire(Aspect::chrono, "⏱ 00:00.2");
    EXPECT_EQ(option_ecran("-justify"), "center");
    EXPECT_EQ(option_ecran("-bg"), "#DFFFE1");
    EXPECT_EQ(option_ecran("-fg"), "black");
}

TEST_F(AppTest, SupprimerDernier) {
    demarrer();
    struct Cas {
        std::string avant, apres;
    };
    const Cas cas[] = {
        {"123", "12"}, {"7", ""}, {"", ""}, {"é", ""}, {"5€", "5"}, {"π√", "π"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE("« " + c.avant + " »");
        ecran().remplacer(c.avant);
        ecran().supprimer_dernier();
        EXPECT_EQ(texte(), c.apres);
    }
}

// The view's first and last visible fractions of the text.
std::pair<std::string, std::string> vue(const tk::Interp& interp) {
    tk::Resultat r = interp.appeler({".ecran", "xview"});
    tk::Resultat debut = interp.appeler({"lindex", tk::texte(r), 0});
    tk::Resultat fin = interp.appeler({"lindex", tk::texte(r), 1});
    return {tk::texte(debut), tk::texte(fin)};
}

TEST_F(AppTest, ChaqueEcritureDuProgrammeMontreLaFin) {
    demarrer();
    const std::string long_texte = "1234567890123456789012345678901234567890";
    struct Cas {
        const char* nom;
        std::function<void()> ecrire;
    };
    const Cas cas[] = {
        {"remplacer", [&] { ecran().remplacer(long_texte); }},
        {"ajouter", [&] { calculatrice().ajouter("5"); }},
        {"inserer_debut", [&] { ecran().inserer_debut("9"); }},
        {"supprimer_dernier", [&] { ecran().supprimer_dernier(); }},
        {"ecrire chrono", [&] { ecran().ecrire(Aspect::chrono, long_texte + "1"); }},
        {"ecrire alerte", [&] { ecran().ecrire(Aspect::alerte, long_texte + "2"); }},
        {"reinitialiser puis ajouter", [&] {
             calculatrice().reinitialiser();
             calculatrice().ajouter(long_texte);
         }},
        {"effacer puis ajouter", [&] {
             calculatrice().effacer();
             calculatrice().ajouter(long_texte);
         }},
    };
    ecran().remplacer(long_texte);
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // As if the user had scrolled back to the beginning.
        tcl({".ecran", "xview", "moveto", 0});
        update();
        c.ecrire();
        update();
        auto [debut, fin] = vue(*interp_);
        EXPECT_NE(debut, "0.0");
        EXPECT_EQ(fin, "1.0");
    }
    // A short text still stands right-justified, whole.
    calculatrice().reinitialiser();
    update();
    EXPECT_EQ(vue(*interp_), std::make_pair(std::string("0.0"), std::string("1.0")));
}

TEST_F(AppTest, UneEcritureDuProgrammeMontreLaFinUneFois) {
    demarrer();
    // Every subcommand that reaches the entry, as Tk runs it.
    tcl({"proc", "noter_ecran", "args", "lappend ::commandes_ecran [lindex $args 0 1]"});
    tcl({"trace", "add", "execution", ".ecran", "enter", "noter_ecran"});
    struct Cas {
        const char* nom;
        std::function<void()> ecrire;
        std::vector<std::string> commandes;
    };
    const Cas cas[] = {
        {"reinitialiser", [&] { calculatrice().reinitialiser(); }, {"configure", "delete", "insert", "xview"}},
        {"lecture du chronometre", [&] { ecran().ecrire(Aspect::chrono, "⏱ 00:01.5"); },
         {"configure", "delete", "insert", "xview"}},
        {"=", [&] {
             ecran().remplacer("7+5");
             tcl({"set", "::commandes_ecran", ""});
             calculatrice().calculer();
         },
         {"get", "delete", "insert", "xview"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        tcl({"set", "::commandes_ecran", ""});
        c.ecrire();
        std::vector<std::string> commandes;
        const std::string journal = tcl({"set", "::commandes_ecran"});
        const int n = std::stoi(tcl({"llength", journal}));
        for (int i = 0; i < n; ++i) commandes.push_back(tcl({"lindex", journal, std::to_string(i)}));
        EXPECT_EQ(commandes, c.commandes);
    }
    tcl({"trace", "remove", "execution", ".ecran", "enter", "noter_ecran"});
}

TEST_F(AppTest, LaSaisieDeLUtilisateurGardeLaVueDeTk) {
    demarrer();
    ecran().remplacer("1234567890123456789012345678901234567890");
    tcl({"focus", "-force", ".ecran"});
    tcl({".ecran", "icursor", 0});
    tcl({".ecran", "xview", "moveto", 0});
    update();
    // Typed at the cursor, at the beginning: the view follows the cursor.
    touche("x");
    EXPECT_EQ(texte().substr(0, 2), "x1");
    EXPECT_EQ(vue(*interp_).first, "0.0");
    touche("BackSpace");
    EXPECT_EQ(texte().substr(0, 2), "12");
    EXPECT_EQ(vue(*interp_).first, "0.0");
}

TEST_F(AppTest, CollerRemplaceLaSelection) {
    demarrer();
    struct Cas {
        const char* nom;
        const char* avant;
        int debut, fin;  // selection; none when debut == fin
        int curseur;
        const char* presse_papiers;  // nullptr: nothing to paste
        const char* apres;
    };
    const Cas cas[] = {
        {"sur le 0 choisi", "0", 0, 1, 1, "12", "12"},
        {"sur un morceau", "1+2*3", 2, 3, 3, "40", "1+40*3"},
        {"curseur hors du choix", "1+2*3", 2, 3, 5, "40", "1+40*3"},
        {"sans choix, au curseur", "1+2", 0, 0, 1, "0", "10+2"},
        {"presse-papiers vide", "1+2", 0, 1, 1, nullptr, "1+2"},
        {"texte Tcl", "0", 0, 1, 0, "[destroy .] $x {", "[destroy .] $x {"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ecran().remplacer(c.avant);
        tcl({"clipboard", "clear"});
        if (c.presse_papiers) tcl({"clipboard", "append", "--", c.presse_papiers});
        tcl({"focus", "-force", ".ecran"});
        tcl({".ecran", "selection", "clear"});
        if (c.debut != c.fin) tcl({".ecran", "selection", "range", c.debut, c.fin});
        tcl({".ecran", "icursor", c.curseur});
        update();
        tcl({"event", "generate", ".ecran", "<<Paste>>"});
        update();
        EXPECT_EQ(texte(), c.apres);
        if (!c.presse_papiers) {
            EXPECT_EQ(tcl({".ecran", "selection", "present"}), "1");
        }
    }
}

TEST_F(AppTest, LaToucheInsertTapeLaSelectionX) {
    demarrer();
    // The Insert key types the X selection at the cursor, by the field's
    // rule: into the lone "0", it replaces it. The X selection here is
    // another entry's.
    tcl({"entry", ".autre"});
    tcl({".autre", "insert", 0, "12"});
    struct Cas {
        const char* avant;
        int curseur;
        const char* apres;
        int curseur_apres;
    };
    const Cas cas[] = {
        {"0", 0, "12", 2}, {"0", 1, "12", 2}, {"7+5", 1, "712+5", 3}, {"7+5", 3, "7+512", 5},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.avant) + ", curseur " + std::to_string(c.curseur));
        ecran().remplacer(c.avant);
        tcl({".autre", "selection", "range", 0, "end"});
        tcl({"focus", "-force", ".ecran"});
        tcl({".ecran", "icursor", c.curseur});
        vider_journal();
        touche("Insert");
        EXPECT_EQ(texte(), c.apres);
        EXPECT_EQ(tcl({".ecran", "index", "insert"}), std::to_string(c.curseur_apres));
        EXPECT_TRUE(attendre_journal(0).empty());
    }
}

}  // namespace

namespace {

// The cursor blinks as Tk's entries do until the user leaves the program
// alone for REPOS_MS: then it stays lit. A key, a click or a change of
// focus, anywhere in the window, makes it blink again for REPOS_MS more;
// nothing else does.
TEST_F(AppTest, LeCurseurSeReposeSansSaisie) {
    demarrer();
    const std::string clignote = option_ecran("-insertofftime");
    const std::string allume = option_ecran("-insertontime");
    ASSERT_NE(clignote, "0");
    planificateur_->avancer(app::Ecran::REPOS_MS - 1);
    EXPECT_EQ(option_ecran("-insertofftime"), clignote);
    planificateur_->avancer(1);
    EXPECT_EQ(option_ecran("-insertofftime"), "0");
    EXPECT_EQ(option_ecran("-insertontime"), allume);

    struct Cas {
        const char* nom;
        std::function<void()> saisir;
    };
    const Cas cas[] = {
        {"touche", [&] { touche("Shift_L"); }},
        {"clic dans l'écran", [&] { clic(".ecran", 5, 5); }},
        {"clic hors de l'écran", [&] { tcl({"event", "generate", ".label_date", "<ButtonPress-3>"}); }},
        {"focus", [&] { tcl({"event", "generate", ".ecran", "<FocusIn>"}); }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        c.saisir();
        update();
        EXPECT_EQ(option_ecran("-insertofftime"), clignote);
        planificateur_->avancer(app::Ecran::REPOS_MS - 1);
        EXPECT_EQ(option_ecran("-insertofftime"), clignote);
        planificateur_->avancer(1);
        EXPECT_EQ(option_ecran("-insertofftime"), "0");
    }
    // The pointer's moves and the program's own writes leave it at rest.
    tcl({"event", "generate", ".ecran", "<Motion>", "-x", 5, "-y", 5});
    calculatrice().ajouter("7");
    update();
    EXPECT_EQ(option_ecran("-insertofftime"), "0");
}

TEST_F(AppTest, LeReposSuitLaDerniereSaisie) {
    demarrer();
    const std::size_t en_attente = planificateur_->en_attente();
    // A key every 100 ms for 5 s: still the one timer, which the last key
    // puts off.
    for (int i = 0; i < 50; ++i) {
        planificateur_->avancer(100);
        touche("Shift_L");
    }
    EXPECT_EQ(planificateur_->en_attente(), en_attente);
    planificateur_->avancer(app::Ecran::REPOS_MS - 1);
    EXPECT_NE(option_ecran("-insertofftime"), "0");
    planificateur_->avancer(1);
    EXPECT_EQ(option_ecran("-insertofftime"), "0");
}

}  // namespace
