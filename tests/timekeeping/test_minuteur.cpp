// The countdown timer: durations read from the field, readings, the button
// label, pause and resume, the end and the restore, the display's clear,
// and the duration file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "banc_temps.hpp"

namespace {

using test::BancTemps;
namespace fs = std::filesystem;

TEST(Minuteur, EtiquetteDuBouton) {
    const std::pair<std::int64_t, const char*> cas[] = {
        {195, "3.15"}, {65, "1.05"}, {45, "0.45"}, {600, "10.00"}, {90, "1.30"},
        {0, "3.15"},   {-5, "3.15"}, {1, "0.01"},  {timekeeping::DUREE_MAX, "16666666666.40"},
    };
    for (const auto& [d, attendu] : cas) EXPECT_EQ(timekeeping::etiquette_minuteur(d), attendu) << d;
}

TEST(Minuteur, Lecture) {
    const std::pair<double, const char*> cas[] = {
        {194.999, "⏳ 03.14"}, {195, "⏳ 03.15"},   {0.3, "⏳ 00.00"},       {59.999, "⏳ 00.59"},
        {60, "⏳ 01.00"},      {100, "⏳ 01.40"},   {6000.5, "⏳ 100.00"},   {1e12, "⏳ 16666666666.40"},
    };
    for (const auto& [restant, attendu] : cas) EXPECT_EQ(timekeeping::lecture_minuteur(restant), attendu) << restant;
}

TEST(Minuteur, ChampTenantUnNombre) {
    const std::pair<const char*, bool> cas[] = {
        {"12", true},
        {"1.5", true},
        {"⏱ 00:05.3", false},  // the stopwatch's reading holds the paused countdown's place
        {"⏱", false},
        {"E : Division par 0", true},  // reduces to ":0"
        {" 7 ", true},
        {"0", false},
        {"", false},
        {"Erreur", false},
        {"Temps écoulé !", false},
        {"⏳ 03.14", false},
        {"⏳ 03.145", false},  // the reading with keypad digits appended
        {"⏳", false},
    };
    for (const auto& [champ, attendu] : cas) EXPECT_EQ(timekeeping::est_un_nombre(champ), attendu) << champ;
}

TEST(Minuteur, TableDesDurees) {
    struct Cas {
        const char* champ;
        std::int64_t stockee;
        std::int64_t duree;
    };
    const Cas cas[] = {
        {"1.5", 0, 65},
        {"1.50", 0, 110},
        {"1.75", 0, 135},
        {"2:90", 0, 210},
        {"90", 0, 90},
        {"12.5", 0, 725},
        {"0.00", 0, 0},
        {"00:00", 0, 0},
        {"00", 0, 0},
        {"007", 0, 7},
        {"1.2.3", 0, 195},
        {"1:2:3", 0, 195},
        {"1:", 0, 195},
        {":30", 0, 195},
        {"1:30.5", 0, 195},
        {"E : Division par 0", 42, 195},
        {"⏱ 00:05.3", 42, 42},  // the stopwatch's reading: the stored duration
        {"⏱ 00:05.3", 0, 195},
        {"Erreur", 0, 195},
        {"Erreur", 42, 42},
        {"Erreur", -5, 195},
        {"0", 42, 42},
        {"", 0, 195},
        {"Temps écoulé !", 30, 30},
        // The countdown's own reading is no duration: the stored one runs
        // again, as for an empty field.
        {"⏳ 00.00", 30, 30},
        {"⏳ 00.01", 30, 30},
        {"⏳ 00.00", 0, 195},
        {"⏳ 03.145", 42, 42},
        {"-3+4", 0, 34},  // only the digits, ":" and "." count
        // Decimal digits of any script (category Nd) count with their value;
        // other digit-like characters do not.
        {"\u0661.\u0663\u0660", 0, 90},  // Arabic-Indic 1.30
        {"\uFF19\uFF10", 0, 90},         // fullwidth 90
        {"2\u00B2", 0, 2},               // superscript two is not Nd
        // Too long to run, or beyond 64 bits: the default, as for any
        // unreadable number.
        {"1000000000000", 0, 1'000'000'000'000},
        {"1000000000001", 0, 195},
        {"16666666667:0", 0, 195},
        {"99999999999999999999", 0, 195},
        {"153722867280912931:0", 0, 195},
        {"1:99999999999999999999", 0, 195},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.champ);
        EXPECT_EQ(timekeeping::duree_demandee(c.champ, c.stockee), c.duree);
    }
}

TEST(Minuteur, ContenuDuFichier) {
    const std::pair<const char*, std::optional<std::int64_t>> cas[] = {
        {"195", 195},
        {" 42\n", 42},
        {"\t+7 ", 7},
        {"-5", -5},
        {"-0", 0},
        {"0042", 42},
        {"\u00A0" "12\u2003", 12},  // Unicode white space around
        {"1000000000000", 1'000'000'000'000},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"abc", std::nullopt},
        {"4 2", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"12.0", std::nullopt},
        {"+", std::nullopt},
        {"--5", std::nullopt},
        {"\uFF19\uFF10", std::nullopt},
        {"1000000000001", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        // Ill-formed UTF-8 anywhere: no duration, not the digits around it.
        {"4\xFF" "2", std::nullopt},
        {"\xFF" "42", std::nullopt},
        {"42\xC3", std::nullopt},
        {" 42 \xC3\x80", std::nullopt},  // an overlong form after the blank
    };
    for (const auto& [contenu, attendu] : cas) EXPECT_EQ(timekeeping::lire_duree_stockee(contenu), attendu) << contenu;
}

TEST(Minuteur, SecondesEntieresToujoursRepresentables) {
    EXPECT_EQ(timekeeping::secondes_entieres(100.7), 100);
    EXPECT_EQ(timekeeping::secondes_entieres(0.9), 0);
    EXPECT_EQ(timekeeping::secondes_entieres(-0.2), 0);
    EXPECT_EQ(timekeeping::secondes_entieres(-2.7), -2);
    EXPECT_EQ(timekeeping::secondes_entieres(1e300), timekeeping::DUREE_MAX);
    EXPECT_EQ(timekeeping::secondes_entieres(-1e300), -timekeeping::DUREE_MAX);
    EXPECT_EQ(timekeeping::secondes_entieres(std::numeric_limits<double>::infinity()), timekeeping::DUREE_MAX);
    EXPECT_EQ(timekeeping::secondes_entieres(std::nan("")), 0);
}

TEST_F(BancTemps, PremierDemarrageSansFichier) {
    minuteur.charger_minuteur();
    EXPECT_EQ(m().minuteur_duree, 0);
    EXPECT_EQ(m().minuteur_restant, 0);
    EXPECT_FALSE(m().minuteur_en_cours);
    EXPECT_EQ(minuteur.etiquette(), "3.15");
    EXPECT_EQ(minuteur.config_dir(), (home / ".config" / "vornicelle").string());
    EXPECT_EQ(minuteur.minuteur_file(), (home / ".config" / "vornicelle" / "minuteur.cfg").string());

    horloge.pas = 1e-6;  // time passes within the press
    presser_minuteur("0");
    EXPECT_EQ(ecran.contenu, "⏳ 03.14");
    EXPECT_EQ(ecran.justify, "center");
    EXPECT_EQ(ecran.bg, "#DFFFE1");
    EXPECT_TRUE(m().minuteur_en_cours);
    EXPECT_EQ(m().minuteur_duree, 195);
    EXPECT_EQ(fichier(), "195");
    EXPECT_EQ(boutons, std::vector<std::string>{"3.15"});
    EXPECT_EQ(ticks_minuteur(), 1u);
    // The folder holds the file alone: the temporary one was renamed.
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(minuteur.config_dir())) ++n;
    EXPECT_EQ(n, 1u);
}

TEST_F(BancTemps, NouveauDepartDepuisLeChamp) {
    const std::tuple<const char*, std::int64_t, const char*, const char*> cas[] = {
        {"1.5", 65, "1.05", "⏳ 01.05"},
        {"90", 90, "1.30", "⏳ 01.30"},
        {"12.5", 725, "12.05", "⏳ 12.05"},
        {"1:2:3", 195, "3.15", "⏳ 03.15"},
        {"E : Division par 0", 195, "3.15", "⏳ 03.15"},
    };
    for (const auto& [champ, duree, etiquette, lecture] : cas) {
        SCOPED_TRACE(champ);
        reinitialiser();
        boutons.clear();
        presser_minuteur(champ);
        EXPECT_TRUE(m().minuteur_en_cours);
        EXPECT_EQ(m().minuteur_duree, duree);
        EXPECT_EQ(fichier(), std::to_string(duree));
        EXPECT_EQ(boutons, std::vector<std::string>{etiquette});
        EXPECT_EQ(ecran.contenu, lecture);
        EXPECT_EQ(ticks_minuteur(), 1u);
    }
}

TEST_F(BancTemps, DureeNulleFinitDansLaMemePression) {
    for (const char* champ : {"0.00", "00:00", "00"}) {
        SCOPED_TRACE(champ);
        reinitialiser();
        sons.joues.clear();
        ecrire_fichier("42");
        presser_minuteur(champ);
        EXPECT_EQ(ecran.contenu, "Temps écoulé !");
        EXPECT_EQ(ecran.justify, "center");
        EXPECT_EQ(ecran.bg, "#FF4444");
        EXPECT_EQ(ecran.fg, "white");
        EXPECT_EQ(sons.joues, std::vector<std::string>{"alarme"});
        EXPECT_FALSE(m().minuteur_en_cours);
        EXPECT_EQ(m().minuteur_duree, 0);
        EXPECT_EQ(fichier(), "0");
        EXPECT_EQ(boutons.back(), "3.15");
        EXPECT_EQ(ticks_minuteur(), 0u);
    }
}

TEST_F(BancTemps, ChampSansNombreLanceLaDureeStockee) {
    presser_minuteur("90");
    planificateur.avancer(91'000);  // ends; idle
    ASSERT_EQ(ecran.contenu, "Temps écoulé !");
    presser_minuteur("Temps écoulé !");
    EXPECT_EQ(ecran.contenu, "⏳ 01.30");
    EXPECT_EQ(m().minuteur_duree, 90);
    planificateur.avancer(91'000);
    presser_minuteur("Erreur");
    EXPECT_EQ(ecran.contenu, "⏳ 01.30");
}

TEST_F(BancTemps, TicksPuisFinPuisRetablissement) {
    presser_minuteur("3");
    EXPECT_EQ(ecran.contenu, "⏳ 00.03");
    planificateur.avancer(500);
    EXPECT_EQ(ecran.contenu, "⏳ 00.02");  // 2.5 s left
    EXPECT_EQ(ticks_minuteur(), 1u);
    planificateur.avancer(2000);
    EXPECT_EQ(ecran.contenu, "⏳ 00.00");  // 0.5 s left
    EXPECT_TRUE(sons.joues.empty());
    planificateur.avancer(500);
    EXPECT_EQ(ecran.contenu, "Temps écoulé !");
    EXPECT_EQ(ecran.bg, "#FF4444");
    EXPECT_EQ(sons.joues, std::vector<std::string>{"alarme"});
    EXPECT_FALSE(m().minuteur_en_cours);
    EXPECT_EQ(ticks_minuteur(), 0u);
    EXPECT_EQ(retablissements(), 1u);
    // The button and the stored duration stay as the start left them.
    EXPECT_EQ(boutons.size(), 1u);
    EXPECT_EQ(m().minuteur_duree, 3);

    planificateur.avancer(2999);
    EXPECT_EQ(ecran.contenu, "Temps écoulé !");
    planificateur.avancer(1);
    EXPECT_EQ(ecran.contenu, "0");
    EXPECT_EQ(ecran.justify, "right");
    EXPECT_EQ(ecran.bg, "#DFFFE1");
    EXPECT_EQ(ecran.fg, "black");
    EXPECT_EQ(planificateur.en_attente(), 0u);
}

TEST_F(BancTemps, RetablissementPasseSurLesEcrituresSuivantes) {
    presser_minuteur("1");
    planificateur.avancer(1000);
    ASSERT_EQ(ecran.contenu, "Temps écoulé !");
    // A calculation writes its result and clears: the restore still comes.
    effacer();
    ecran.contenu = "12";
    planificateur.avancer(1000);
    // A new countdown within the 3 seconds: centred in the alert colours.
    presser_minuteur("10");
    EXPECT_EQ(ecran.contenu, "⏳ 00.10");
    EXPECT_EQ(ecran.justify, "center");
    EXPECT_EQ(ecran.bg, "#FF4444");
    planificateur.avancer(2000);  // the restore, then ticks
    EXPECT_EQ(ecran.justify, "center");
    EXPECT_EQ(ecran.bg, "#DFFFE1");
    EXPECT_EQ(ecran.fg, "black");
    EXPECT_EQ(ecran.contenu, "⏳ 00.08");
    EXPECT_TRUE(m().minuteur_en_cours);
}

TEST_F(BancTemps, RetablissementEcritZeroSurUnNouveauDecompte) {
    presser_minuteur("1");
    planificateur.avancer(1000);
    planificateur.avancer(2800);
    presser_minuteur("10");  // 0.2 s before the restore, no tick in between
    planificateur.avancer(200);
    EXPECT_EQ(ecran.contenu, "0");
    EXPECT_EQ(ecran.justify, "right");
    EXPECT_TRUE(m().minuteur_en_cours);
    planificateur.avancer(300);
    EXPECT_EQ(ecran.contenu, "⏳ 00.09");
}

TEST_F(BancTemps, PauseArrondieEtReprise) {
    presser_minuteur("101");
    fixe.secondes += 0.3;  // 100.7 s left
    presser_minuteur(ecran.contenu);
    EXPECT_FALSE(m().minuteur_en_cours);
    EXPECT_EQ(m().minuteur_restant, 100);
    EXPECT_EQ(ticks_minuteur(), 0u);
    EXPECT_EQ(ecran.contenu, "⏳ 01.41");  // the field keeps what it shows
    planificateur.avancer(10'000);
    EXPECT_EQ(ecran.contenu, "⏳ 01.41");

    // The resume: no new start, so neither the file nor the button change.
    fs::remove(minuteur.minuteur_file());
    horloge.pas = 1e-6;
    presser_minuteur(ecran.contenu);
    EXPECT_EQ(ecran.contenu, "⏳ 01.39");
    EXPECT_TRUE(m().minuteur_en_cours);
    EXPECT_EQ(m().minuteur_restant, 0);
    EXPECT_EQ(m().minuteur_duree, 101);
    EXPECT_EQ(fichier(), "<absent>");
    EXPECT_EQ(boutons.size(), 1u);
    EXPECT_EQ(ticks_minuteur(), 1u);
}

TEST_F(BancTemps, LectureAvecChiffresAjoutesResteLaLecture) {
    presser_minuteur("195");
    presser_minuteur("⏳ 03.145");
    EXPECT_FALSE(m().minuteur_en_cours);
    EXPECT_EQ(m().minuteur_restant, 195);
    presser_minuteur("⏳ 03.145");
    EXPECT_TRUE(m().minuteur_en_cours);
    EXPECT_EQ(m().minuteur_duree, 195);
    EXPECT_EQ(boutons.size(), 1u);
}

TEST_F(BancTemps, NombreDansLeChampRemplaceLaPause) {
    presser_minuteur("101");
    presser_minuteur("⏳ 01.41");  // paused, 101 held
    ASSERT_EQ(m().minuteur_restant, 101);
    presser_minuteur("30");
    EXPECT_TRUE(m().minuteur_en_cours);
    EXPECT_EQ(m().minuteur_restant, 0);
    EXPECT_EQ(m().minuteur_duree, 30);
    EXPECT_EQ(ecran.contenu, "⏳ 00.30");
    EXPECT_EQ(ticks_minuteur(), 1u);
    // While running, a number in the field still pauses.
    fixe.secondes += 10.5;
    presser_minuteur("7");
    EXPECT_FALSE(m().minuteur_en_cours);
    EXPECT_EQ(m().minuteur_restant, 19);
    EXPECT_EQ(ticks_minuteur(), 0u);
}

TEST_F(BancTemps, PauseSansSecondeEntiereNeGardeRien) {
    presser_minuteur("2");
    planificateur.avancer(1500);
    ASSERT_EQ(ecran.contenu, "⏳ 00.00");
    presser_minuteur(ecran.contenu);  // 0.5 s left
    EXPECT_FALSE(m().minuteur_en_cours);
    EXPECT_EQ(m().minuteur_restant, 0);
    planificateur.avancer(10'000);
    EXPECT_EQ(ecran.contenu, "⏳ 00.00");
    EXPECT_TRUE(sons.joues.empty());  // no end follows
    // The next press is a new start, but the reading "00.00" is no duration
    // of 0 s: the stored 2 s run, and stay stored.
    presser_minuteur(ecran.contenu);
    EXPECT_TRUE(m().minuteur_en_cours);
    EXPECT_EQ(m().minuteur_duree, 2);
    EXPECT_EQ(ecran.contenu, "⏳ 00.02");
    EXPECT_EQ(fichier(), "2");
    planificateur.avancer(2000);
    EXPECT_EQ(ecran.contenu, "Temps écoulé !");

    // Between the end time and the next tick.
    presser_minuteur("2");
    planificateur.avancer(1500);
    fixe.secondes += 0.7;
    presser_minuteur(ecran.contenu);
    EXPECT_EQ(m().minuteur_restant, 0);
    planificateur.avancer(10'000);
    EXPECT_EQ(sons.joues.size(), 1u);

    presser_minuteur("⏳ 00.01");
    EXPECT_EQ(m().minuteur_duree, 2);
    EXPECT_EQ(ecran.contenu, "⏳ 00.02");
}

TEST_F(BancTemps, EffacerArreteEtRearme) {
    // Running, then a clear: held with the stored duration.
    presser_minuteur("195");
    fixe.secondes += 185;  // 10 s left
    effacer();
    EXPECT_FALSE(m().minuteur_en_cours);
    EXPECT_EQ(m().minuteur_restant, 195);
    EXPECT_EQ(ticks_minuteur(), 0u);
    EXPECT_EQ(ecran.contenu, "");
    // "C" then a press: the full stored duration, as a resume.
    reinitialiser();
    presser_minuteur(ecran.contenu);
    EXPECT_EQ(ecran.contenu, "⏳ 03.15");
    EXPECT_EQ(boutons.size(), 1u);
    // Paused with less left, then a reset: the full duration again.
    fixe.secondes += 190;
    presser_minuteur(ecran.contenu);
    ASSERT_EQ(m().minuteur_restant, 5);
    reinitialiser();
    EXPECT_EQ(m().minuteur_restant, 195);
    // A clear during the restore's wait does not cancel it.
    presser_minuteur("0.01");
    planificateur.avancer(1000);
    effacer();
    EXPECT_EQ(retablissements(), 1u);
    planificateur.avancer(3000);
    EXPECT_EQ(ecran.contenu, "0");
}

TEST_F(BancTemps, EffacerSansDureeStockeeLaisseAuRepos) {
    minuteur.charger_minuteur();
    effacer();
    EXPECT_EQ(m().minuteur_restant, 0);
    presser_minuteur("0");
    EXPECT_EQ(m().minuteur_duree, 195);  // a new start, not a resume
    EXPECT_EQ(boutons.size(), 1u);
}

// The wall clock set back ten minutes or forward an hour, running and
// paused: the countdown ends when its time is up, neither before nor after.
TEST_F(BancTemps, ChangementDHeureSansEffetSurLeDecompte) {
    for (double saut : {-600.0, 3600.0}) {
        SCOPED_TRACE(saut);
        sons.joues.clear();
        reinitialiser();
        presser_minuteur("60");
        planificateur.avancer(1000);
        fixe.saut += saut;
        planificateur.avancer(500);
        EXPECT_EQ(ecran.contenu, "⏳ 00.58");
        presser_minuteur(ecran.contenu);  // paused, 58 s held
        EXPECT_EQ(m().minuteur_restant, 58);
        fixe.saut -= saut;
        planificateur.avancer(3000);
        presser_minuteur(ecran.contenu);  // resumed
        fixe.saut += saut;
        planificateur.avancer(57'500);
        EXPECT_EQ(ecran.contenu, "⏳ 00.00");
        EXPECT_TRUE(sons.joues.empty());
        planificateur.avancer(500);
        EXPECT_EQ(ecran.contenu, "Temps écoulé !");
        EXPECT_EQ(sons.joues, std::vector<std::string>{"alarme"});
        fixe.saut -= saut;
    }
}

TEST_F(BancTemps, DureesImmenses) {
    presser_minuteur("99999999999999999999");
    EXPECT_EQ(m().minuteur_duree, 195);
    effacer();
    presser_minuteur("1000000000000");
    EXPECT_EQ(m().minuteur_duree, 1'000'000'000'000);
    EXPECT_EQ(boutons.back(), "16666666666.40");
    EXPECT_EQ(ecran.contenu, "⏳ 16666666666.40");
    planificateur.avancer(1500);
    EXPECT_EQ(ecran.contenu, "⏳ 16666666666.38");
    presser_minuteur(ecran.contenu);
    EXPECT_EQ(m().minuteur_restant, 999'999'999'998);
    // A reading thrown far back while it runs (no clock that never jumps
    // does that, but a broken one might): readings and the pause stay
    // defined.
    presser_minuteur(ecran.contenu);
    fixe.secondes = -1e300;
    planificateur.avancer(500);
    EXPECT_EQ(ecran.contenu.rfind("⏳ ", 0), 0u);
    presser_minuteur(ecran.contenu);
    EXPECT_EQ(m().minuteur_restant, timekeeping::DUREE_MAX);
}

TEST_F(BancTemps, ChargerLeFichier) {
    struct Cas {
        const char* contenu;
        std::int64_t duree;
        const char* etiquette;
    };
    const Cas cas[] = {
        {"90", 90, "1.30"}, {" 42\n", 42, "0.42"}, {"-5", -5, "3.15"},
        {"abc", 0, "3.15"}, {"", 0, "3.15"},      {"99999999999999999999", 0, "3.15"},
        {"4\xFF" "2", 0, "3.15"},  // ill-formed: the default, not 42
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.contenu);
        ecrire_fichier(c.contenu);
        minuteur.charger_minuteur();
        EXPECT_EQ(m().minuteur_duree, c.duree);
        EXPECT_EQ(m().minuteur_restant, 0);
        EXPECT_EQ(minuteur.etiquette(), c.etiquette);
    }
    // A folder where the file should be reads as nothing stored, and so
    // does a named pipe, without waiting for a writer.
    for (bool dossier : {true, false}) {
        ecrire_fichier("90");
        minuteur.charger_minuteur();
        ASSERT_EQ(m().minuteur_duree, 90);
        fs::remove(minuteur.minuteur_file());
        if (dossier)
            fs::create_directory(minuteur.minuteur_file());
        else
            ASSERT_EQ(mkfifo(minuteur.minuteur_file().c_str(), 0600), 0);
        minuteur.charger_minuteur();
        EXPECT_EQ(m().minuteur_duree, 0);
        fs::remove(minuteur.minuteur_file());
    }
}

TEST_F(BancTemps, DureeNegativeStockeeCompteCommeAucune) {
    ecrire_fichier("-5");
    minuteur.charger_minuteur();
    effacer();  // re-arms with -5: nothing held
    presser_minuteur("0");
    EXPECT_EQ(m().minuteur_duree, 195);
    EXPECT_EQ(ecran.contenu, "⏳ 03.15");
    EXPECT_EQ(fichier(), "195");
}

TEST_F(BancTemps, SauvegardeRemplaceLAncienFichier) {
    ecrire_fichier("42\n");
    presser_minuteur("90");
    EXPECT_EQ(fichier(), "90");
    // Written at every new start, even with the same duration.
    fs::remove(minuteur.minuteur_file());
    reinitialiser();
    presser_minuteur("90");
    EXPECT_EQ(fichier(), "90");
}

TEST_F(BancTemps, SauvegardeImpossibleSansMessage) {
    // ~/.config is a plain file: the folder cannot be made (even for root).
    std::ofstream(home / ".config") << "x";
    testing::internal::CaptureStderr();
    presser_minuteur("90");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(m().minuteur_en_cours);
    EXPECT_EQ(ecran.contenu, "⏳ 01.30");
    EXPECT_EQ(boutons, std::vector<std::string>{"1.30"});
    EXPECT_FALSE(fs::is_directory(home / ".config"));

    // The file's place is taken by a folder: it is left as it is, with one
    // line, and no temporary file is left behind.
    fs::remove(home / ".config");
    fs::create_directories(minuteur.minuteur_file());
    reinitialiser();
    testing::internal::CaptureStderr();
    presser_minuteur("30");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "vornicelle : Fichier d'état non remplacé : " +
                                                          minuteur.minuteur_file() + " (pas un fichier ordinaire)\n");
    EXPECT_EQ(m().minuteur_duree, 30);
    EXPECT_TRUE(m().minuteur_en_cours);
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(minuteur.config_dir())) ++n;
    EXPECT_EQ(n, 1u);
    EXPECT_TRUE(fs::is_directory(minuteur.minuteur_file()));
}

TEST_F(BancTemps, LectureDuChronoSansRienEnPauseLanceLaDureeStockee) {
    presser_minuteur("10");
    planificateur.avancer(11'000);  // ended: nothing held
    ASSERT_FALSE(m().minuteur_en_cours);
    ASSERT_LE(m().minuteur_restant, 0);
    presser_minuteur("⏱ 00:02.2");
    EXPECT_TRUE(m().minuteur_en_cours);
    EXPECT_EQ(m().minuteur_duree, 10);
    EXPECT_EQ(fichier(), "10");
    EXPECT_EQ(ecran.contenu, "⏳ 00.10");
}

TEST_F(BancTemps, DossierDeConfigurationCreePriveEtUnAUn) {
    presser_minuteur("90");
    EXPECT_EQ(fichier(), "90");
    for (const fs::path& d : {home / ".config", home / ".config/vornicelle"})
        EXPECT_EQ(fs::status(d).permissions(), fs::perms::owner_all) << d;
}

// As root, in a sticky home anyone may write: ~/.config is another user's
// link to their own folder, holding a duration. It is neither read nor
// written through, and nothing is made beyond it.
TEST_F(BancTemps, ConfigLienDUnAutreNiLuNiEcrit) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give the link to another user";
    fs::permissions(home, fs::perms::all | fs::perms::sticky_bit);
    const fs::path leur = home / "leur";
    fs::create_directories(leur / "vornicelle");
    std::ofstream(leur / "vornicelle/minuteur.cfg") << "3";
    fs::create_directory_symlink(leur, home / ".config");
    ASSERT_EQ(::lchown((home / ".config").c_str(), 65534, 65534), 0);
    testing::internal::CaptureStderr();
    minuteur.charger_minuteur();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vornicelle : Fichier d'état ignoré : " + minuteur.minuteur_file() +
                  " (lien d'un autre utilisateur, non suivi)\n");
    EXPECT_EQ(m().minuteur_duree, 0);
    presser_minuteur("90");
    EXPECT_TRUE(m().minuteur_en_cours);
    EXPECT_EQ(test::lire(leur / "vornicelle/minuteur.cfg"), "3");
    // Pointed at an empty folder, nothing is made there either.
    fs::remove_all(leur / "vornicelle");
    reinitialiser();
    presser_minuteur("60");
    EXPECT_EQ(m().minuteur_duree, 60);
    EXPECT_TRUE(fs::is_empty(leur));
}

TEST_F(BancTemps, SauvegardeSuitNotreLienEtGardeUnFichierEnLectureSeule) {
    // Our own link (a dotfiles folder, say) is followed and stays a link.
    fs::create_directories(minuteur.config_dir());
    std::ofstream(home / "ailleurs") << "42";
    fs::create_symlink(home / "ailleurs", minuteur.minuteur_file());
    presser_minuteur("90");
    EXPECT_TRUE(fs::is_symlink(minuteur.minuteur_file()));
    EXPECT_EQ(fichier(), "90");

    // A file made read-only is left as it is (even for root); the countdown runs.
    fs::remove(minuteur.minuteur_file());
    ecrire_fichier("42");
    fs::permissions(minuteur.minuteur_file(), fs::perms::owner_read | fs::perms::group_read);
    reinitialiser();
    presser_minuteur("30");
    EXPECT_TRUE(m().minuteur_en_cours);
    EXPECT_EQ(m().minuteur_duree, 30);
    EXPECT_EQ(fichier(), "42");
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(minuteur.config_dir())) ++n;
    EXPECT_EQ(n, 1u);
}

}  // namespace
