// The stopwatch and countdown buttons on the real window: their cells and
// looks, their tooltips, the countdown button rebuilt at each new start,
// presses by mouse, the display's reset, and a few seconds of the real
// program's timers, with their order and cancellation rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app_fixture.hpp"
#include "systeme/horloge.hpp"
#include "tk/minuterie.hpp"

namespace {

using test::AppTest;

class BoutonsTempsTest : public AppTest {
protected:
    std::vector<std::string> mots(const std::string& liste) {
        std::vector<std::string> v;
        std::istringstream in(liste);
        for (std::string x; in >> x;) v.push_back(x);
        return v;
    }
    // The label item of a gradient button: its last item.
    std::string item_texte(const std::string& b) { return mots(tcl({b, "find", "all"})).back(); }
    std::string etiquette(const std::string& b) { return tcl({b, "itemcget", item_texte(b), "-text"}); }
    // The text of the tooltip that shows when the pointer enters `b`.
    std::string bulle(const std::string& b) {
        update();
        tcl({"event", "generate", b, "<Enter>"});
        update();
        std::string texte = "<none>";
        for (const std::string& c : mots(tcl({"winfo", "children", b})))
            if (tcl({"winfo", "class", c}) == "Toplevel")
                for (const std::string& l : mots(tcl({"winfo", "children", c}))) texte = tcl({l, "cget", "-text"});
        tcl({"event", "generate", b, "<Leave>"});
        update();
        return texte;
    }
    // A button of row 7 as the layout asks: cell, padding, flat face, label.
    void verifier_bouton(const std::string& b, int colonne, const std::string& texte) {
        SCOPED_TRACE(b);
        EXPECT_EQ(tcl({"winfo", "class", b}), "Canvas");
        EXPECT_EQ(grid_info(b, "-row"), "7");
        EXPECT_EQ(grid_info(b, "-column"), std::to_string(colonne));
        EXPECT_EQ(grid_info(b, "-padx"), "2");
        EXPECT_EQ(grid_info(b, "-pady"), "1");
        auto items = mots(tcl({b, "find", "all"}));
        ASSERT_EQ(items.size(), 39u);
        for (size_t i = 0; i < 30; ++i) EXPECT_EQ(tcl({b, "itemcget", items[i], "-fill"}), "#6f6a20") << i;
        EXPECT_EQ(etiquette(b), texte);
        EXPECT_EQ(tcl({b, "itemcget", items[38], "-fill"}), "white");
        std::string police = tcl({b, "itemcget", items[38], "-font"});
        EXPECT_EQ(tcl({"font", "actual", police, "-size"}), "12");
        EXPECT_EQ(tcl({"font", "actual", police, "-family"}), "DejaVu Sans");
    }
    std::string btn_chrono() { return application_->boutons_temps().btn_chrono(); }
    std::string btn_minuteur() { return application_->boutons_temps().btn_minuteur(); }
    void fichier_duree(const std::string& contenu) {
        std::filesystem::create_directories(dossier_ / ".config" / "vornicelle");
        std::ofstream(dossier_ / ".config" / "vornicelle" / "minuteur.cfg") << contenu;
    }
    std::string lire_fichier_duree() { return test::lire(dossier_ / ".config" / "vornicelle" / "minuteur.cfg"); }
    // A press of mouse button 1 on `w` (a new start rebuilds the countdown
    // button: `clic` sends no release to a destroyed button).
    void appuyer(const std::string& w) { clic(w); }
    // Runs the real event loop for `ms` milliseconds.
    void boucle(int ms) {
        tcl({"after", ms, "set", "::vornicelle_attente", "1"});
        tcl({"vwait", "::vornicelle_attente"});
    }
    // Runs the real event loop until `condition` holds, looking every 20 ms
    // for up to 10 s (a loaded machine may be slow); gives whether it held.
    template <class F>
    bool boucle_jusqu_a(F condition) {
        for (int i = 0; i < 500; ++i) {
            if (condition()) return true;
            boucle(20);
        }
        return condition();
    }
};

TEST_F(BoutonsTempsTest, BoutonsDeLaRangee7) {
    demarrer();
    ASSERT_EQ(cellule(7, 0), btn_chrono());
    ASSERT_EQ(cellule(7, 1), btn_minuteur());
    verifier_bouton(btn_chrono(), 0, "00:00");
    verifier_bouton(btn_minuteur(), 1, "3.15");
    EXPECT_EQ(bulle(btn_chrono()), " Chronomètre ");
    EXPECT_EQ(bulle(btn_minuteur()), " Minuterie ");
}

TEST_F(BoutonsTempsTest, DureeChargeeAuDemarrage) {
    fichier_duree("90\n");
    demarrer();
    EXPECT_EQ(etiquette(btn_minuteur()), "1.30");
}

TEST_F(BoutonsTempsTest, ChronoAuClic) {
    demarrer();
    const std::string b = btn_chrono();
    clic(b);
    EXPECT_EQ(texte(), "⏱ 00:00.0");
    EXPECT_EQ(option_ecran("-justify"), "center");
    EXPECT_EQ(planificateur_->en_attente(100), 1u);
    horloge_.secondes += 65.37;
    clic(b);
    EXPECT_EQ(texte(), "⏱ 01:05.3");
    EXPECT_EQ(planificateur_->en_attente(100), 0u);
    // The button itself never changes.
    EXPECT_EQ(cellule(7, 0), b);
    EXPECT_EQ(etiquette(b), "00:00");
}

TEST_F(BoutonsTempsTest, MinuteurReconstruitAChaqueDepart) {
    demarrer();
    const std::string ancien = btn_minuteur();
    ecran().remplacer("90");
    appuyer(ancien);
    EXPECT_EQ(texte(), "⏳ 01.30");
    EXPECT_EQ(lire_fichier_duree(), "90");
    const std::string nouveau = btn_minuteur();
    EXPECT_NE(nouveau, ancien);
    EXPECT_EQ(tcl({"winfo", "exists", ancien}), "0");
    EXPECT_EQ(cellule(7, 1), nouveau);
    verifier_bouton(nouveau, 1, "1.30");
    EXPECT_EQ(bulle(nouveau), " Minuterie ");

    // Pause and resume press the same button; it stays.
    clic(nouveau);
    EXPECT_FALSE(application_->minuteur().etat().minuteur_en_cours);
    clic(nouveau);
    EXPECT_TRUE(application_->minuteur().etat().minuteur_en_cours);
    EXPECT_EQ(btn_minuteur(), nouveau);
}

TEST_F(BoutonsTempsTest, FinAlarmeEtRetablissement) {
    demarrer();
    ecran().remplacer("1");
    appuyer(btn_minuteur());
    vider_journal();
    planificateur_->avancer(1000);
    update();
    EXPECT_EQ(texte(), "Temps écoulé !");
    EXPECT_EQ(option_ecran("-bg"), "#FF4444");
    EXPECT_EQ(option_ecran("-fg"), "white");
    EXPECT_EQ(option_ecran("-justify"), "center");
    EXPECT_EQ(attendre_journal(1), std::vector<std::string>{ligne_son("alarme")});
    planificateur_->avancer(3000);
    EXPECT_EQ(texte(), "0");
    EXPECT_EQ(option_ecran("-bg"), "#DFFFE1");
    EXPECT_EQ(option_ecran("-justify"), "right");
    // The stored duration, not the time left, stays on the button.
    EXPECT_EQ(etiquette(btn_minuteur()), "0.01");
}

TEST_F(BoutonsTempsTest, ReinitialiserArreteLesDeux) {
    demarrer();
    appuyer(btn_minuteur());  // "0" in the field: 195 s
    clic(btn_chrono());    // pauses the countdown
    appuyer(btn_minuteur());  // on the stopwatch reading: resumes the held time
    ASSERT_EQ(planificateur_->en_attente(100), 1u);
    ASSERT_EQ(planificateur_->en_attente(500), 1u);
    calculatrice().reinitialiser();
    EXPECT_EQ(planificateur_->en_attente(100), 0u);
    EXPECT_EQ(planificateur_->en_attente(500), 0u);
    EXPECT_EQ(texte(), "0");
    // The next press resumes the full stored duration.
    clic(btn_minuteur());
    EXPECT_EQ(texte(), "⏳ 03.15");
    planificateur_->avancer(600);
    EXPECT_EQ(texte(), "⏳ 03.14");
}

// The real program's timers and clock, for a few real seconds.
class TempsReelTest : public BoutonsTempsTest {
protected:
    void demarrer_reel() {
        application_ = std::make_unique<app::Application>(
            *interp_, services(horloge_reelle_, minuterie_));
        application_->demarrer();
        update();
    }
    void TearDown() override {
        if (interp_ && interp_->existe(".")) {
            EXPECT_TRUE(interp_->appeler({"destroy", "."}));
        }
        application_.reset();
        BoutonsTempsTest::TearDown();
    }
    systeme::HorlogeSysteme horloge_reelle_;
    tk::MinuterieTcl minuterie_;
};

TEST_F(TempsReelTest, ChronoAvanceSurLaBoucle) {
    demarrer_reel();
    const double debut = horloge_reelle_.monotone();
    clic(btn_chrono());
    EXPECT_EQ(texte(), "⏱ 00:00.0");
    // It advances on the loop, and never ahead of the real time.
    std::string lecture;
    ASSERT_TRUE(boucle_jusqu_a([&] { return (lecture = texte()) >= "⏱ 00:01.5"; })) << lecture;
    const double ecoule = horloge_reelle_.monotone() - debut;
    int minutes = -1;
    double secondes = -1;
    ASSERT_EQ(std::sscanf(lecture.c_str() + lecture.find(' ') + 1, "%d:%lf", &minutes, &secondes), 2) << lecture;
    EXPECT_LE(60 * minutes + secondes, ecoule + 0.1) << lecture;
    const std::size_t en_attente = minuterie_.en_attente();
    clic(btn_chrono());
    EXPECT_EQ(minuterie_.en_attente(), en_attente - 1);  // its one tick, cancelled
    const std::string arret = texte();
    boucle(300);
    EXPECT_EQ(texte(), arret);
}

TEST_F(TempsReelTest, DecompteDUneSecondeJusquAuRetablissement) {
    demarrer_reel();
    ecran().remplacer("1");
    appuyer(btn_minuteur());
    EXPECT_EQ(texte(), "⏳ 00.00");
    ASSERT_TRUE(boucle_jusqu_a([&] { return texte() == "Temps écoulé !"; })) << texte();
    const double fin = horloge_reelle_.monotone();
    EXPECT_EQ(option_ecran("-bg"), "#FF4444");
    // Restored 3 s later, never sooner.
    ASSERT_TRUE(boucle_jusqu_a([&] { return texte() != "Temps écoulé !"; }));
    EXPECT_GE(horloge_reelle_.monotone() - fin, 2.9);
    EXPECT_EQ(texte(), "0");
    EXPECT_EQ(option_ecran("-bg"), "#DFFFE1");
    EXPECT_EQ(option_ecran("-justify"), "right");
}

// The program's timers on Tcl's loop (deadlines on CLOCK_BOOTTIME, woken by
// a timerfd): equal deadlines run in the order they were planned; one that
// an earlier one cancels does not run; one planned while others run waits
// for the next turn, even at 0 ms; a timer never runs before its time.
TEST_F(TempsReelTest, MinuterieOrdreEtAnnulation) {
    std::vector<std::string> vus;
    systeme::HorlogeSysteme horloge;
    const double debut = horloge.monotone();
    double vu_a = 0;
    systeme::Job b{};
    minuterie_.planifier(30, [&] {
        vus.push_back("a");
        vu_a = horloge.monotone();
        minuterie_.annuler(b);
    });
    b = minuterie_.planifier(30, [&] { vus.push_back("b"); });
    minuterie_.planifier(30, [&] {
        vus.push_back("c");
        minuterie_.planifier(0, [&] { vus.push_back("d"); });
    });
    const systeme::Job e = minuterie_.planifier(60, [&] { vus.push_back("e"); });
    minuterie_.annuler(e);
    minuterie_.annuler(e);  // cancelled twice: nothing more
    boucle(300);
    EXPECT_EQ(vus, (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_GE(vu_a - debut, 0.030);
    EXPECT_EQ(minuterie_.en_attente(), 0u);
}

}  // namespace
