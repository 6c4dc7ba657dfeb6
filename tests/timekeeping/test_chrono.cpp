// The stopwatch: readings, its states, the display's clear, and how its
// start meets a running countdown.
#include <gtest/gtest.h>

#include <random>

#include "banc_temps.hpp"

namespace {

using test::BancTemps;

TEST(Chrono, Lectures) {
    const std::pair<double, const char*> cas[] = {
        {0, "⏱ 00:00.0"},
        {65.37, "⏱ 01:05.3"},
        {59.99, "⏱ 00:59.9"},
        {60, "⏱ 01:00.0"},
        {3599.95, "⏱ 59:59.9"},
        {6000, "⏱ 100:00.0"},  // three minute digits
        {12.7, "⏱ 00:12.6"},   // 12.7 - 12 is just under 0.7 as a double
        {0.09999, "⏱ 00:00.0"},  // never rounded to nearest
        {6e15, "⏱ 100000000000000:00.0"},
    };
    for (const auto& [e, attendu] : cas) {
        SCOPED_TRACE(e);
        EXPECT_EQ(timekeeping::lecture_chrono(e), attendu);
        EXPECT_EQ(timekeeping::lecture_chrono_pause(e), attendu);
    }
    // A negative elapsed time (the clock set back further than the time
    // counted): the tick cuts the tenths toward zero, the pause floors them.
    EXPECT_EQ(timekeeping::lecture_chrono(-0.35), "⏱ -1:59.-3");
    EXPECT_EQ(timekeeping::lecture_chrono_pause(-0.35), "⏱ -1:59.6");
}

TEST_F(BancTemps, EtatsDuChrono) {
    horloge.pas = 1e-6;  // every reading comes a little after its moment
    // start-up: zeroed, nothing pending.
    EXPECT_FALSE(c().chrono_en_cours);
    EXPECT_EQ(c().chrono_ecoule, 0);
    EXPECT_EQ(planificateur.en_attente(), 0u);

    // stopped, press: running, the reading at once in the timing look.
    const double t0 = fixe.secondes;
    chrono.chrono();
    EXPECT_TRUE(c().chrono_en_cours);
    EXPECT_NEAR(c().chrono_depart, fixe.monotone(), 1e-3);  // on the clock that never jumps
    EXPECT_EQ(ecran.contenu, "⏱ 00:00.0");
    EXPECT_EQ(ecran.justify, "center");
    EXPECT_EQ(ticks_chrono(), 1u);

    // running, tick: a new reading every 100 ms.
    planificateur.avancer(100);
    EXPECT_EQ(ecran.contenu, "⏱ 00:00.1");
    planificateur.avancer(1200);
    EXPECT_EQ(ecran.contenu, "⏱ 00:01.3");
    EXPECT_EQ(ticks_chrono(), 1u);

    // running, press: paused at 65.37 s, the reading left in the field.
    fixe.secondes = t0 + 65.37;
    chrono.chrono();
    EXPECT_FALSE(c().chrono_en_cours);
    EXPECT_EQ(ecran.contenu, "⏱ 01:05.3");
    EXPECT_NEAR(c().chrono_ecoule, 65.37, 1e-6);
    EXPECT_EQ(ticks_chrono(), 0u);

    // stopped, tick: nothing, no next tick.
    ecran.contenu = "42";
    chrono.maj_chrono();
    planificateur.avancer(5000);
    EXPECT_EQ(ecran.contenu, "42");
    EXPECT_EQ(ticks_chrono(), 0u);

    // stopped (paused), press: continues from 65.37 s.
    chrono.chrono();
    EXPECT_EQ(ecran.contenu, "⏱ 01:05.3");
    planificateur.avancer(1000);
    EXPECT_EQ(ecran.contenu, "⏱ 01:06.3");

    // either, reset: stopped and zeroed; the next press starts from zero.
    for (bool en_cours : {true, false}) {
        SCOPED_TRACE(en_cours);
        if (c().chrono_en_cours != en_cours) chrono.chrono();
        effacer();
        EXPECT_FALSE(c().chrono_en_cours);
        EXPECT_EQ(c().chrono_depart, 0);
        EXPECT_EQ(c().chrono_ecoule, 0);
        EXPECT_FALSE(c().chrono_job.has_value());
        EXPECT_EQ(ticks_chrono(), 0u);
        EXPECT_EQ(ecran.contenu, "");  // the reset leaves the field to the display
        chrono.chrono();
        EXPECT_EQ(ecran.contenu, "⏱ 00:00.0");
        planificateur.avancer(700);
    }
}

TEST_F(BancTemps, CentMinutes) {
    horloge.pas = 1e-6;  // every reading comes a little after its moment
    chrono.chrono();
    fixe.secondes += 6000;
    planificateur.avancer(100);
    EXPECT_EQ(ecran.contenu, "⏱ 100:00.1");
}

// The wall clock set forward an hour or back ten minutes, while the
// stopwatch runs and while it is paused: the readings go on as if nothing
// happened, and never go negative.
TEST_F(BancTemps, ChangementDHeureSansEffetSurLeChrono) {
    horloge.pas = 1e-6;  // every reading comes a little after its moment
    for (double saut : {3600.0, -600.0}) {
        SCOPED_TRACE(saut);
        reinitialiser();
        chrono.chrono();
        planificateur.avancer(2000);
        EXPECT_EQ(ecran.contenu, "⏱ 00:02.0");
        fixe.saut += saut;
        planificateur.avancer(100);
        EXPECT_EQ(ecran.contenu, "⏱ 00:02.1");
        chrono.chrono();  // paused at 2.1 s
        fixe.saut -= saut;
        planificateur.avancer(5000);
        chrono.chrono();  // continues
        fixe.saut += saut;
        planificateur.avancer(1000);
        EXPECT_EQ(ecran.contenu, "⏱ 00:03.1");
        chrono.chrono();
        EXPECT_EQ(ecran.contenu, "⏱ 00:03.1");
        fixe.saut -= saut;
    }
}

TEST_F(BancTemps, AspectAlerteGardeSesCouleurs) {
    horloge.pas = 1e-6;  // every reading comes a little after its moment
    ecran.ecrire(timekeeping::Affichage::Aspect::alerte, "Temps écoulé !");
    chrono.chrono();
    planificateur.avancer(100);
    EXPECT_EQ(ecran.justify, "center");
    EXPECT_EQ(ecran.bg, "#FF4444");
    EXPECT_EQ(ecran.fg, "white");
    EXPECT_EQ(ecran.contenu, "⏱ 00:00.1");
}

// Starting the stopwatch pauses a running countdown exactly as the
// countdown's own button would.
TEST_F(BancTemps, DepartDuChronoMetLeDecompteEnPause) {
    horloge.pas = 1e-6;  // every reading comes a little after its moment
    presser_minuteur("101");
    fixe.secondes += 0.3;  // 100.7 s left
    chrono.chrono();
    EXPECT_FALSE(m().minuteur_en_cours);
    EXPECT_EQ(m().minuteur_restant, 100);
    EXPECT_FALSE(m().minuteur_job.has_value());
    EXPECT_EQ(ticks_minuteur(), 0u);
    EXPECT_EQ(ticks_chrono(), 1u);
    // Only the stopwatch writes the field from now on.
    planificateur.avancer(200'000);
    EXPECT_EQ(ecran.contenu, "⏱ 03:20.0");
    EXPECT_TRUE(sons.joues.empty());

    // The stopwatch's reading is no number: the press resumes the held
    // 100 s, and the stored duration stays.
    planificateur.avancer(50);
    presser_minuteur(ecran.contenu);
    EXPECT_TRUE(m().minuteur_en_cours);
    EXPECT_EQ(m().minuteur_duree, 101);
    EXPECT_EQ(m().minuteur_restant, 0);
    EXPECT_EQ(ecran.contenu, "⏳ 01.39");
    EXPECT_EQ(boutons.size(), 1u);  // resumed, not restarted
    planificateur.avancer(50);
    EXPECT_EQ(ecran.contenu, "⏱ 03:20.1");
    planificateur.avancer(450);
    EXPECT_EQ(ecran.contenu, "⏳ 01.39");  // the countdown's tick came last
    EXPECT_EQ(ticks_chrono(), 1u);
    EXPECT_EQ(ticks_minuteur(), 1u);

    // A stopwatch start pauses it again, and so on.
    chrono.chrono();  // pause the stopwatch
    chrono.chrono();  // start it again: the countdown pauses, 99 s held
    EXPECT_EQ(m().minuteur_restant, 99);
    planificateur.avancer(100);
    presser_minuteur(ecran.contenu);
    EXPECT_TRUE(m().minuteur_en_cours);
    EXPECT_EQ(ecran.contenu, "⏳ 01.38");
    EXPECT_EQ(boutons.size(), 1u);

    // A stopped countdown is left alone by the stopwatch's start.
    effacer();
    chrono.chrono();
    EXPECT_EQ(m().minuteur_restant, 101);
    EXPECT_FALSE(m().minuteur_en_cours);
}

TEST_F(BancTemps, LesDeuxEffacesEnsemble) {
    presser_minuteur("90");
    planificateur.avancer(1000);
    presser_minuteur("⏳ 01.29");  // pause the countdown
    presser_minuteur("Erreur");    // and resume it
    chrono.chrono();               // pauses the countdown again
    presser_minuteur("x");         // resumes it; both run
    ASSERT_TRUE(c().chrono_en_cours);
    ASSERT_TRUE(m().minuteur_en_cours);
    reinitialiser();
    EXPECT_FALSE(c().chrono_en_cours);
    EXPECT_FALSE(m().minuteur_en_cours);
    EXPECT_EQ(m().minuteur_restant, 90);
    EXPECT_EQ(planificateur.en_attente(), 0u);
    EXPECT_EQ(ecran.contenu, "0");
}

// Any sequence of presses, clears, ticks and clock changes leaves at most
// one tick of each feature pending, and exactly one while it runs.
TEST_F(BancTemps, AuPlusUnTickEnAttente) {
    std::mt19937 alea(20260611);
    const char* champs[] = {"0", "", "Erreur", "1", "3", "2.05", "0.00", "⏱ 00:05.3", "E : Division par 0",
                            "Temps écoulé !"};
    horloge.pas = 1e-4;
    std::size_t fins = 0;
    for (int pas = 0; pas < 4000; ++pas) {
        switch (alea() % 8) {
            case 0:
                chrono.chrono();
                break;
            case 1:
                minuteur.minuteur();  // on whatever the field shows
                break;
            case 2:
                presser_minuteur(champs[alea() % std::size(champs)]);
                break;
            case 3:
                effacer();
                break;
            case 4:
                reinitialiser();
                break;
            case 5:
                fixe.secondes += static_cast<double>(static_cast<int>(alea() % 11) - 5);
                break;
            default:
                planificateur.avancer(alea() % 1500);
                break;
        }
        ASSERT_LE(ticks_chrono(), 1u) << pas;
        ASSERT_LE(ticks_minuteur(), 1u) << pas;
        ASSERT_EQ(ticks_chrono(), c().chrono_en_cours ? 1u : 0u) << pas;
        ASSERT_EQ(ticks_minuteur(), m().minuteur_en_cours ? 1u : 0u) << pas;
        fins = sons.joues.size();
    }
    // The walk went through ends as well, not only starts and pauses.
    EXPECT_GT(fins, 10u);
}

}  // namespace
