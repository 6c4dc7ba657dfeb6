// The alarm clock in the real window: its button, the title, the state file
// read at start-up, the job handed to the fake `at`, and the close question.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app_fixture.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* BOITE = ".__tk__messagebox";  // Tk's own question box

class ReveilTest : public test::AppTest {
protected:
    // Start-up with the close question answered here, recorded.
    void demarrer_avec_question(bool reponse) {
        app::Services s = services(horloge_, *planificateur_);
        s.question = [this, reponse](const std::string& titre, const std::string& message) {
            questions_.push_back(titre + "|" + message);
            return reponse;
        };
        application_ = std::make_unique<app::Application>(*interp_, s);
        application_->demarrer();
        update();
    }

    // The alarm button: the one window in grid cell (7, 2).
    std::string bouton() {
        std::string b = cellule(7, 2);
        EXPECT_EQ(b.find(' '), std::string::npos) << "more than one window in (7, 2): " << b;
        return b;
    }
    std::string etiquette(const std::string& b) { return tcl({b, "itemcget", items(b).back(), "-text"}); }
    // Top and bottom stripes, which are the same on this flat button.
    std::string couleur(const std::string& b) {
        auto v = items(b);
        std::string haut = tcl({b, "itemcget", v.front(), "-fill"});
        EXPECT_EQ(tcl({b, "itemcget", v[29], "-fill"}), haut);  // the 30th stripe
        return haut;
    }
    // A press of mouse button 1 alone: the action destroys the pressed button.
    void presser(const std::string& b) {
        update();
        tcl({"event", "generate", b, "<ButtonPress-1>", "-x", 30, "-y", 20});
        update();
    }
    void demande_fermeture() {
        tcl({tcl({"wm", "protocol", ".", "WM_DELETE_WINDOW"})});
        update();
    }
    std::string titre() { return tcl({"wm", "title", "."}); }
    std::string fichier() {
        return test::lire(dossier_ / "vornicelle_reveil.txt", "<absent>");
    }
    void stocker(const std::string& contenu) {
        std::ofstream(dossier_ / "vornicelle_reveil.txt", std::ios::binary) << contenu;
    }
    std::string ligne_aplay() { return "aplay '" + (dossier_ / "alarme.wav").string() + "'"; }

    std::vector<std::string> questions_;
};

TEST_F(ReveilTest, PremierDemarrageBoutonOliveEtTitre) {
    demarrer();
    std::string b = bouton();
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(tcl({"winfo", "class", b}), "Canvas");
    EXPECT_EQ(etiquette(b), "07.00");
    EXPECT_EQ(couleur(b), "#6f6a20");
    EXPECT_EQ(tcl({b, "itemcget", items(b).back(), "-fill"}), "white");
    EXPECT_EQ(tcl({"font", "actual", tcl({b, "itemcget", items(b).back(), "-font"}), "-size"}), "12");
    EXPECT_EQ(grid_info(b, "-padx"), "2");
    EXPECT_EQ(grid_info(b, "-pady"), "1");
    EXPECT_EQ(titre(), "Vornicelle 26.2");
    EXPECT_EQ(texte(), "0");
    EXPECT_EQ(fichier(), "<absent>");

    tcl({"event", "generate", b, "<Enter>"});
    update();
    EXPECT_EQ(tcl({b + ".tooltip.label", "cget", "-text"}), " Réveil ");
}

TEST_F(ReveilTest, ArmerPuisDesarmerParLeBouton) {
    demarrer();
    vider_journal();
    ecran().remplacer("7.30");
    presser(bouton());
    std::string b = bouton();
    EXPECT_EQ(etiquette(b), "07.30");
    EXPECT_EQ(couleur(b), "#ff4444");
    EXPECT_EQ(titre(), "Réveil à 07:30");
    EXPECT_EQ(texte(), "7.30");
    EXPECT_EQ(fichier(), "1,7,30");
    // `at` runs on its own; the window does not wait for it.
    EXPECT_EQ(attendre_journal(2), (std::vector<std::string>{"at 07:30", ligne_aplay()}));
    EXPECT_EQ(planificateur_->en_attente(1000), 1u);

    // The tooltip popup goes with the button it was showing on.
    tcl({"event", "generate", b, "<Enter>"});
    update();
    ASSERT_TRUE(interp_->existe(b + ".tooltip"));
    presser(b);
    EXPECT_FALSE(interp_->existe(b));
    EXPECT_FALSE(interp_->existe(b + ".tooltip"));
    b = bouton();
    EXPECT_EQ(etiquette(b), "07.30");
    EXPECT_EQ(couleur(b), "#6f6a20");
    EXPECT_EQ(titre(), "Vornicelle 26.2");
    EXPECT_EQ(texte(), "7.30");
    EXPECT_EQ(fichier(), "0,7,30");
    EXPECT_EQ(planificateur_->en_attente(1000), 0u);
    // No sound, no new job: the jobs for 07:30 are looked for (the fake
    // queue holds none), once `at` is over.
    ASSERT_TRUE(test::faire_tourner(*planificateur_, [&] { return journal().size() < 3; }));
    EXPECT_EQ(journal(), (std::vector<std::string>{"at 07:30", ligne_aplay(), "atq"}));
}

TEST_F(ReveilTest, EtatNonEnregistreVisibleDansLeTitreEtLInfobulle) {
    // A folder where the state file should be: it cannot be written.
    fs::create_directory(dossier_ / "vornicelle_reveil.txt");
    demarrer();
    vider_journal();
    ecran().remplacer("7.30");
    testing::internal::CaptureStdout();
    presser(bouton());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Erreur alarme système : Is a directory\n");
    std::string b = bouton();
    EXPECT_EQ(couleur(b), "#ff4444");  // armed all the same, in memory
    EXPECT_EQ(titre(), "Réveil à 07:30 (non enregistré)");
    tcl({"event", "generate", b, "<Enter>"});
    update();
    EXPECT_EQ(tcl({b + ".tooltip.label", "cget", "-text"}), " Réveil à 07:30 (non enregistré) ");
    planificateur_->avancer(1000);
    EXPECT_EQ(titre(), "Réveil à 07:30 (non enregistré)");
    EXPECT_TRUE(journal().empty());  // no job without a saved state
}

TEST_F(ReveilTest, AlarmeStockeeArmeeAuDemarrage) {
    stocker("1,7,30");
    demarrer();
    EXPECT_EQ(titre(), "Réveil à 07:30");
    EXPECT_EQ(etiquette(bouton()), "07.30");
    EXPECT_EQ(couleur(bouton()), "#ff4444");
    EXPECT_EQ(texte(), "0");
    EXPECT_EQ(option_ecran("-justify"), "right");
    EXPECT_EQ(fichier(), "1,7,30");
    EXPECT_TRUE(journal().empty());  // loading hands no job to `at` (which would have been waited for)
    planificateur_->avancer(1000);
    EXPECT_EQ(titre(), "Réveil à 07:30");
    EXPECT_EQ(planificateur_->en_attente(1000), 1u);
}

TEST_F(ReveilTest, AlarmeStockeeQuiSonneAuDemarrageLaisseLAlerteSeule) {
    stocker("1,9,7");  // the fixture's clock reads 09:07
    demarrer();
    EXPECT_EQ(texte(), "\u23F0 09:07");
    EXPECT_EQ(option_ecran("-justify"), "center");
    EXPECT_EQ(option_ecran("-bg"), "#FF4444");
    EXPECT_EQ(option_ecran("-fg"), "white");
    EXPECT_EQ(titre(), "Vornicelle 26.2");
    EXPECT_EQ(etiquette(bouton()), "09.07");
    EXPECT_EQ(couleur(bouton()), "#6f6a20");
    EXPECT_EQ(fichier(), "0,9,7");
    EXPECT_EQ(attendre_journal(1), std::vector<std::string>{ligne_son("alarme")});
}

TEST_F(ReveilTest, FermerSansAlarmeSansQuestion) {
    demarrer_avec_question(false);
    demande_fermeture();
    EXPECT_FALSE(interp_->existe("."));
    EXPECT_TRUE(questions_.empty());
}

TEST_F(ReveilTest, FermerArmeNonPuisLesVerificationsContinuent) {
    demarrer_avec_question(false);
    ecran().remplacer("7.30");
    presser(bouton());
    demande_fermeture();
    ASSERT_TRUE(interp_->existe("."));
    EXPECT_EQ(questions_,
              std::vector<std::string>{"Réveil actif|Le réveil est réglé pour 07:30.\n    Voulez-vous quitter ?"});
    EXPECT_EQ(couleur(bouton()), "#ff4444");
    planificateur_->avancer(1000);
    EXPECT_EQ(titre(), "Réveil à 07:30");
    EXPECT_EQ(planificateur_->en_attente(1000), 1u);
    EXPECT_EQ(fichier(), "1,7,30");
    // The checks go on: the alarm minute rings.
    horloge_.heure = {7, 30, 0, 5, 1};
    planificateur_->avancer(1000);
    EXPECT_EQ(texte(), "\u23F0 07:30");
    EXPECT_EQ(titre(), "Vornicelle 26.2");
}

// The title is set when its text changes, never again at each check: every
// setting is a round trip to the X server and a redraw by the window manager.
TEST_F(ReveilTest, TitrePoseAChaqueChangementSeulement) {
    demarrer();
    tcl({"proc", "compter_titre", "commande op",
         "if {[lindex $commande 1] eq {title} && [llength $commande] > 3} {lappend ::titres_poses [lindex $commande 3]}"});
    tcl({"set", "::titres_poses", ""});
    tcl({"trace", "add", "execution", "wm", "enter", "compter_titre"});
    ecran().remplacer("7.30");
    presser(bouton());
    // `at` runs for real, followed on the virtual timers: its end first.
    ASSERT_TRUE(test::faire_tourner(*planificateur_, [&] {
        return planificateur_->en_attente(timekeeping::AtSysteme::PERIODE_MS) > 0;
    }));
    planificateur_->avancer(10'000);
    horloge_.heure = {7, 30, 0, 5, 1};
    planificateur_->avancer(1000);
    tcl({"trace", "remove", "execution", "wm", "enter", "compter_titre"});
    EXPECT_EQ(tcl({"set", "::titres_poses"}), "{Réveil à 07:30} {Vornicelle 26.2}");
}

TEST_F(ReveilTest, FermerArmeOui) {
    demarrer_avec_question(true);
    ecran().remplacer("7.30");
    presser(bouton());
    demande_fermeture();
    EXPECT_FALSE(interp_->existe("."));
    EXPECT_EQ(questions_.size(), 1u);
    EXPECT_EQ(fichier(), "1,7,30");  // nothing saved at exit
}

// Tk's own box, answered from a timer while it waits: its texts, its
// French buttons whatever the locale was, and both answers.
TEST_F(ReveilTest, BoiteDeTkEnFrancais) {
    tcl({"::msgcat::mclocale", "en"});
    stocker("1,7,30");
    demarrer();
    struct Vu {
        std::string titre, message, icone, oui, non;
    } vu;
    std::string reponse = "no";
    std::string sonde;
    sonde = interp_->commande([&](const auto&) {
        if (!interp_->existe(std::string(BOITE) + ".no")) {
            EXPECT_TRUE(interp_->appeler({"after", 20, sonde}));
            return;
        }
        vu.titre = tk::texte(interp_->appeler({"wm", "title", BOITE}));
        vu.message = tk::texte(interp_->appeler({std::string(BOITE) + ".msg", "cget", "-text"}));
        vu.icone = tk::texte(interp_->appeler({std::string(BOITE) + ".bitmap", "cget", "-image"}));
        vu.oui = tk::texte(interp_->appeler({std::string(BOITE) + ".yes", "cget", "-text"}));
        vu.non = tk::texte(interp_->appeler({std::string(BOITE) + ".no", "cget", "-text"}));
        EXPECT_TRUE(interp_->appeler({std::string(BOITE) + "." + reponse, "invoke"}));
    });

    tcl({"after", 50, sonde});
    demande_fermeture();
    ASSERT_TRUE(interp_->existe("."));
    EXPECT_EQ(vu.titre, "Réveil actif");
    EXPECT_EQ(vu.message, "Le réveil est réglé pour 07:30.\n    Voulez-vous quitter ?");
    EXPECT_NE(vu.icone.find("question"), std::string::npos) << vu.icone;
    EXPECT_EQ(vu.oui, "Oui");
    EXPECT_EQ(vu.non, "Non");
    EXPECT_EQ(titre(), "Réveil à 07:30");

    reponse = "yes";
    tcl({"after", 50, sonde});
    demande_fermeture();
    EXPECT_FALSE(interp_->existe("."));
}

}  // namespace
