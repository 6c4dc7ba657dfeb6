// The alarm clock without Tk: arming from the field's text, the checks and
// the ringing, the state file, the job handed to `at`, the close decision.
#include <gtest/gtest.h>

#include "disque.hpp"
#include "environnement.hpp"
#include "resultat.hpp"
#include "utilisateur.hpp"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>

#include "fakes.hpp"
#include "systeme/processus.hpp"
#include "timekeeping/at.hpp"
#include "timekeeping/reveil.hpp"

namespace {

namespace fs = std::filesystem;
using timekeeping::HeureReveil;

constexpr const char* NOM_APPLI = "Vornicelle 26.2";

std::string lire(const fs::path& p) { return test::lire(p, "<absent>"); }

void ecrire(const fs::path& p, std::string_view contenu) {
    std::ofstream(p, std::ios::binary) << contenu;
}

// The scheduler, answering at once: records each request ("HH:MM line"),
// and ends it with the result set here (done, unless a failure is set). With `differer`, hand-overs
// are left pending in `en_cours`, for the test to end in any order.
class AtEnregistre final : public timekeeping::ServiceAt {
public:
    void remettre(const std::string& heure, const std::string& ligne, timekeeping::FinAt fin) override {
        remis.push_back(heure + " " + ligne);
        if (differer)
            en_cours.push_back(std::move(fin));
        else
            fin(erreur);
    }
    void retirer(const std::string& heure, const std::string& ligne, timekeeping::FinAt fin) override {
        retires.push_back(heure + " " + ligne);
        fin(erreur);
    }
    std::vector<std::string> remis, retires;
    systeme::Fait erreur;
    bool differer = false;
    std::vector<timekeeping::FinAt> en_cours;
};

// The window, recording what the alarm asks of it: each title, each
// rebuilt button ("HH.MM colour") and each question ("title|message"),
// answered with `reponse`.
class VueEnregistree final : public timekeeping::VueReveil {
public:
    void titre(const std::string& t) override { titres.push_back(t); }
    void creer_bouton_reveil() override {
        if (reveil) boutons.push_back(reveil->texte_bouton() + " " + reveil->couleur_bouton());
    }
    bool question(const std::string& titre, const std::string& message) override {
        questions.push_back(titre + "|" + message);
        return repondre ? repondre() : reponse;
    }
    const timekeeping::Reveil* reveil = nullptr;
    std::vector<std::string> titres, boutons, questions;
    bool reponse = true;
    std::function<bool()> repondre;  // when set, answers in place of `reponse`
};

class ReveilTest : public ::testing::Test {
protected:
    void SetUp() override {
        environnement_.emplace();
        setenv("PATH", (std::string(VORNICELLE_FAKE_BIN) + ":" + environnement_->path()).c_str(), 1);
        setenv("VORNICELLE_TEST_LOG", (dossier_ / "journal.txt").c_str(), 1);
        horloge_.heure = systeme::HeureLocale{9, 7, 0, 5, 1};
    }
    void TearDown() override {
        reveil_.reset();
        environnement_.reset();
    }

    // The alarm, with the requests to `at` recorded here, or made to the real
    // tools (the fake `at` on PATH first), followed on the virtual timers.
    timekeeping::Reveil& creer(bool vrai_at = false) {
        timekeeping::ServiceAt* at = vrai_at ? static_cast<timekeeping::ServiceAt*>(&at_systeme_) : &at_;
        reveil_ = std::make_unique<timekeeping::Reveil>(affichage_, horloge_, planificateur_, sons_, NOM_APPLI,
                                                 fichier_reveil(), donnees(), vue_, at);
        vue_.reveil = reveil_.get();
        return *reveil_;
    }

    // Types `texte` into the field and presses the alarm button.
    void presser(const std::string& texte) {
        affichage_.contenu = texte;
        reveil_->reveil();
    }

    // The state file and the data folder, both in the scratch folder, as
    // the application's services give them.
    std::string fichier_reveil() const { return (dossier_ / timekeeping::REVEIL_FILE).string(); }
    sound::Ressources donnees() const { return sound::Ressources(dossier_.string()); }
    std::string fichier() const { return lire(dossier_ / timekeeping::REVEIL_FILE); }
    std::string ligne_job(const std::string& heure) const {
        return heure + " aplay '" + (dossier_ / "alarme.wav").string() + "'\n";
    }

    std::optional<test::EnvironnementSauve> environnement_;
    test::DossierTemporaire temporaire_{"reveil"};
    const fs::path dossier_ = temporaire_.chemin();
    test::HorlogeFixe horloge_;
    test::PlanificateurVirtuel planificateur_{&horloge_};
    test::AffichageMemoire affichage_;
    test::SonsEnregistres sons_;
    VueEnregistree vue_;
    std::vector<std::string>& titres_ = vue_.titres;
    std::vector<std::string>& boutons_ = vue_.boutons;
    std::vector<std::string>& questions_ = vue_.questions;
    bool& reponse_ = vue_.reponse;
    AtEnregistre at_;
    std::vector<std::string>& jobs_ = at_.remis;
    timekeeping::AtSysteme at_systeme_{planificateur_, horloge_};
    std::unique_ptr<timekeeping::Reveil> reveil_;
};

TEST(LireHeureSaisie, AcceptesEtRefuses) {
    struct Cas {
        const char* texte;
        std::optional<HeureReveil> attendu;
    };
    const Cas cas[] = {
        {"7.30", HeureReveil{7, 30}},
        {"07:30", HeureReveil{7, 30}},
        {"7.3", HeureReveil{7, 3}},  // the part after the separator counts minutes
        {"19:45", HeureReveil{19, 45}},
        {"07.00", HeureReveil{7, 0}},
        {"0.0", HeureReveil{0, 0}},
        {"23:59", HeureReveil{23, 59}},
        {"\u23F0 07:30", HeureReveil{7, 30}},  // the ringing alarm's own text
        {"R 7 . 30", HeureReveil{7, 30}},       // capital R and blanks go
        {"\t 7.30 \n", HeureReveil{7, 30}},     // white space at both ends goes
        {"\u00A07.30\u2003", HeureReveil{7, 30}},
        {"+7.+30", HeureReveil{7, 30}},
        {"-0.30", HeureReveil{0, 30}},
        {"007.0030", HeureReveil{7, 30}},
        {"\u0667.\u0663\u0660", HeureReveil{7, 30}},  // Arabic-Indic digits
        {"\uFF17:\uFF13\uFF10", HeureReveil{7, 30}},  // fullwidth digits
        {"0", std::nullopt},
        {"", std::nullopt},
        {"730", std::nullopt},
        {"24.00", std::nullopt},
        {"7.60", std::nullopt},
        {"-1.30", std::nullopt},
        {"7.30.15", std::nullopt},
        {".30", std::nullopt},
        {"7.", std::nullopt},
        {"7:30.5", std::nullopt},  // split at ".", giving "7:30" and "5"
        {"7.30:15", std::nullopt},
        {"r7.30", std::nullopt},   // only the capital R is removed
        {"7\t.30", std::nullopt},  // a tab inside is not a removed blank
        {"7..30", std::nullopt},
        {"+.30", std::nullopt},
        {"7,30", std::nullopt},
        {"1e1.30", std::nullopt},
        {"\u00B2.30", std::nullopt},  // superscript two is not a decimal digit
        {"4294967303.30", std::nullopt},  // 2^32 + 7: beyond the integer range, not 7
        {"7.99999999999999999999", std::nullopt},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        auto h = timekeeping::lire_heure_saisie(c.texte);
        EXPECT_EQ(h.has_value(), c.attendu.has_value());
        if (h && c.attendu) {
            EXPECT_EQ(*h, *c.attendu);
        }
    }
}

TEST_F(ReveilTest, PremierDemarrageSansFichier) {
    creer().charger_reveil();
    EXPECT_FALSE(reveil_->reveil_actif());
    EXPECT_EQ(reveil_->texte_bouton(), "07.00");
    EXPECT_STREQ(reveil_->couleur_bouton(), "#6F6A20");
    // The button is left to the start-up's own call; nothing else happens.
    EXPECT_TRUE(boutons_.empty());
    EXPECT_TRUE(titres_.empty());
    EXPECT_EQ(planificateur_.en_attente(), 0u);
    EXPECT_EQ(fichier(), "<absent>");
}

TEST_F(ReveilTest, ArmerPuisVerifierChaqueSecondeJusquaSonner) {
    creer();
    presser("7.30");
    EXPECT_TRUE(reveil_->reveil_actif());
    EXPECT_EQ(reveil_->reveil_heure(), (HeureReveil{7, 30}));
    EXPECT_EQ(fichier(), "1,7,30");
    EXPECT_EQ(jobs_, std::vector<std::string>{ligne_job("07:30")});
    EXPECT_EQ(boutons_, std::vector<std::string>{"07.30 #FF4444"});
    EXPECT_EQ(affichage_.contenu, "7.30");  // the field still shows what was typed
    EXPECT_EQ(titres_, std::vector<std::string>{"Réveil à 07:30"});  // at once
    EXPECT_EQ(planificateur_.en_attente(timekeeping::DELAI_REVEIL_MS), 1u);

    // A check every second; the title, unchanged, is not set again.
    for (int i = 1; i <= 3; ++i) {
        planificateur_.avancer(1000);
        EXPECT_EQ(titres_, std::vector<std::string>{"Réveil à 07:30"});
        EXPECT_EQ(planificateur_.en_attente(), 1u);
    }
    horloge_.heure = {7, 29, 1, 6, 1};
    planificateur_.avancer(1000);
    EXPECT_TRUE(reveil_->reveil_actif());
    EXPECT_TRUE(sons_.joues.empty());

    // Only hour and minute count: the first check within 07:30 rings.
    horloge_.heure = {7, 30, 1, 6, 1};
    planificateur_.avancer(1000);
    EXPECT_EQ(sons_.joues, std::vector<std::string>{"alarme"});
    EXPECT_EQ(affichage_.contenu, "\u23F0 07:30");
    EXPECT_EQ(affichage_.justify, "center");
    EXPECT_EQ(affichage_.bg, "#FF4444");
    EXPECT_EQ(affichage_.fg, "white");
    EXPECT_FALSE(reveil_->reveil_actif());
    EXPECT_FALSE(reveil_->reveil_job());
    EXPECT_EQ(fichier(), "0,7,30");
    EXPECT_EQ(titres_.back(), NOM_APPLI);
    EXPECT_EQ(boutons_.back(), "07.30 #6F6A20");
    EXPECT_EQ(jobs_.size(), 1u);  // ringing hands no job
    EXPECT_TRUE(at_.retires.empty());  // and leaves the job: it runs in this same minute
    // Once only: no further check.
    EXPECT_EQ(planificateur_.en_attente(), 0u);
    planificateur_.avancer(60'000);
    EXPECT_EQ(sons_.joues.size(), 1u);
}

TEST_F(ReveilTest, ArmerDansLaMinuteCouranteSonneDansLaMemePression) {
    creer();
    presser("9.07");
    EXPECT_EQ(sons_.joues, std::vector<std::string>{"alarme"});
    EXPECT_EQ(affichage_.contenu, "\u23F0 09:07");
    EXPECT_EQ(affichage_.bg, "#FF4444");
    EXPECT_FALSE(reveil_->reveil_actif());
    EXPECT_EQ(fichier(), "0,9,7");
    // The job handed over during that press would ring tomorrow: withdrawn,
    // after it was handed over.
    EXPECT_EQ(jobs_, std::vector<std::string>{ligne_job("09:07")});
    EXPECT_EQ(at_.retires, std::vector<std::string>{ligne_job("09:07")});
    EXPECT_EQ(titres_, std::vector<std::string>{NOM_APPLI});
    EXPECT_EQ(planificateur_.en_attente(), 0u);

    // The alert text itself arms the same time again, and it rings again.
    presser(affichage_.contenu);
    EXPECT_EQ(reveil_->reveil_heure(), (HeureReveil{9, 7}));
    EXPECT_EQ(sons_.joues.size(), 2u);
    EXPECT_EQ(jobs_.size(), 2u);
    EXPECT_EQ(affichage_.contenu, "\u23F0 09:07");
}

// The wall clock's face jumps between two checks (set by hand, a suspend,
// summer time): an alarm minute that it went past, up to a day on, rings
// once, late; a jump back rings only in the alarm minute itself.
TEST_F(ReveilTest, SautDHorlogeEntreDeuxVerifications) {
    struct Cas {
        systeme::HeureLocale avant, apres;  // {hour, minute, weekday, day, month, year}
        const char* alarme;
        bool sonne;
    };
    const Cas cas[] = {
        {{17, 2, 5, 6, 1}, {17, 7, 5, 6, 1}, "17.04", true},
        {{17, 2, 5, 6, 1}, {17, 3, 5, 6, 1}, "17.04", false},
        {{17, 2, 5, 6, 1}, {18, 2, 5, 6, 1}, "17.04", true},    // an hour on
        {{17, 2, 5, 6, 1}, {18, 3, 5, 6, 1}, "17.04", true},    // more
        {{17, 2, 5, 6, 1}, {16, 2, 6, 7, 1}, "17.04", true},    // 23 hours on
        {{17, 2, 5, 6, 1}, {16, 2, 6, 7, 1}, "16.30", false},   // its minute still to come
        {{17, 2, 5, 6, 1}, {17, 2, 6, 7, 1}, "17.04", true},    // a whole day on
        {{17, 2, 5, 6, 1}, {17, 5, 6, 7, 1}, "17.04", false},   // beyond a day: a later day's minute
        {{10, 29, 5, 6, 1}, {11, 30, 5, 6, 1}, "11.00", true},  // +3600 s from hh:29:59.6
        {{10, 29, 5, 6, 1}, {11, 30, 5, 6, 1}, "11.31", false},
        {{23, 58, 3, 31, 12, 2026}, {0, 3, 4, 1, 1, 2027}, "0.01", true},  // across midnight and the year
        {{17, 10, 5, 6, 1}, {17, 0, 5, 6, 1}, "17.04", false},  // set back: the minute is still to come
        {{17, 5, 5, 6, 1}, {17, 4, 5, 6, 1}, "17.04", true},    // set back into the alarm minute
        {{17, 7, 5, 6, 1}, {17, 8, 5, 6, 1}, "17.04", false},   // armed after the minute: tomorrow's
        {{17, 5, 5, 6, 1}, {17, 3, 6, 7, 1}, "17.04", false},   // armed after it, a day on less two minutes
    };
    for (const Cas& c : cas) {
        auto texte = [](const systeme::HeureLocale& h) {
            return std::to_string(h.jour) + "/" + std::to_string(h.mois) + " " + std::to_string(h.heure) + ":" +
                   std::to_string(h.minute);
        };
        SCOPED_TRACE(texte(c.avant) + " -> " + texte(c.apres) + ", " + c.alarme);
        sons_.joues.clear();
        horloge_.heure = c.avant;
        creer();
        presser(c.alarme);
        planificateur_.avancer(1000);
        ASSERT_TRUE(reveil_->reveil_actif());
        horloge_.heure = c.apres;
        planificateur_.avancer(1000);
        EXPECT_EQ(sons_.joues.size(), c.sonne ? 1u : 0u);
        EXPECT_EQ(reveil_->reveil_actif(), !c.sonne);
        if (c.sonne) {
            EXPECT_EQ(affichage_.contenu, "\u23F0 " + timekeeping::texte_heure_reveil(reveil_->reveil_heure(), ':'));
        }
    }
    // Set back ten minutes before it rang: it rings once, when the alarm
    // minute comes round again, and never again on the way back over it.
    sons_.joues.clear();
    horloge_.heure = {17, 2, 1, 6, 1};
    creer();
    presser("17.04");
    for (auto [h, m] : {std::pair{17, 3}, {16, 53}, {16, 59}, {17, 3}, {17, 4}, {17, 5}, {17, 4}, {16, 0}, {17, 6}}) {
        horloge_.heure.heure = h;
        horloge_.heure.minute = m;
        planificateur_.avancer(1000);
    }
    EXPECT_EQ(sons_.joues, std::vector<std::string>{"alarme"});
}

// The wall clock of a real time zone, read every second through the
// system's own conversion (TZ=Europe/Paris), across the two changes of
// summer time in 2026.
TEST_F(ReveilTest, HeureDEteDansUnVraiFuseau) {
    const char* tz = std::getenv("TZ");
    const std::string ancien_tz = tz ? tz : "";
    ::setenv("TZ", "Europe/Paris", 1);
    ::tzset();
    horloge_.heure_du_fuseau = true;
    struct Cas {
        double debut;         // the wall clock at arming, seconds since the epoch
        const char* alarme;
        int secondes;         // checked for so long
        const char* sonne_a;  // the clock's HH:MM at the ring, or nullptr
    };
    const Cas cas[] = {
        // 29 March, 01:59:00 CET (00:59:00 UTC): 02:00 to 02:59 never shows.
        {1774745940.0, "2.30", 180, "03:00"},
        {1774745940.0, "3.00", 180, "03:00"},
        // The same at 01:59:59.6: the next check reads 03:00:00.6.
        {1774745999.6, "2.30", 3, "03:00"},
        // 25 October, 02:20 CEST (00:20 UTC): the clock goes from 02:59 CEST
        // back to 02:00 CET; 02:30 shows twice and rings once.
        {1792887600.0, "2.30", 7200, "02:30"},
        // Armed at 02:40 CEST for 02:30: it rings in the second 02:30.
        {1792888800.0, "2.30", 7200, "02:30"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.alarme) + " from " + std::to_string(c.debut));
        sons_.joues.clear();
        horloge_.secondes = c.debut;
        creer();
        presser(c.alarme);
        std::string a;
        for (int i = 0; i < c.secondes && a.empty(); ++i) {
            planificateur_.avancer(1000);
            if (!sons_.joues.empty()) {
                const systeme::HeureLocale h = horloge_.locale();
                a = systeme::deux_chiffres(h.heure) + ":" + systeme::deux_chiffres(h.minute);
            }
        }
        planificateur_.avancer(7200 * 1000);
        EXPECT_EQ(a, c.sonne_a ? c.sonne_a : "");
        EXPECT_EQ(sons_.joues.size(), c.sonne_a ? 1u : 0u);
    }
    if (tz)
        ::setenv("TZ", ancien_tz.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST_F(ReveilTest, TexteInutilisableArmeLHeurePrecedente) {
    creer();
    presser("24.00");
    EXPECT_TRUE(reveil_->reveil_actif());
    EXPECT_EQ(reveil_->reveil_heure(), (HeureReveil{7, 0}));
    EXPECT_EQ(fichier(), "1,7,0");
    EXPECT_EQ(jobs_, std::vector<std::string>{ligne_job("07:00")});
    EXPECT_EQ(affichage_.contenu, "24.00");
    EXPECT_TRUE(sons_.joues.empty());
}

TEST_F(ReveilTest, DesarmerSansSonnerEtReArmer) {
    creer();
    presser("19:45");
    ASSERT_EQ(planificateur_.en_attente(), 1u);
    presser("123");
    EXPECT_FALSE(reveil_->reveil_actif());
    EXPECT_FALSE(reveil_->reveil_job());
    EXPECT_EQ(planificateur_.en_attente(), 0u);  // the pending check is cancelled
    EXPECT_EQ(titres_.back(), NOM_APPLI);
    EXPECT_EQ(boutons_.back(), "19.45 #6F6A20");
    EXPECT_EQ(fichier(), "0,19,45");
    EXPECT_EQ(jobs_.size(), 1u);  // disarming hands no job, and withdraws the alarm's jobs
    EXPECT_EQ(at_.retires, std::vector<std::string>{ligne_job("19:45")});
    EXPECT_EQ(affichage_.contenu, "123");
    EXPECT_TRUE(sons_.joues.empty());
    // With the pending check gone, no title comes back.
    size_t titres = titres_.size();
    planificateur_.avancer(5000);
    EXPECT_EQ(titres_.size(), titres);

    // Arming the same time again hands a second job.
    presser("19:45");
    EXPECT_EQ(jobs_, (std::vector<std::string>{ligne_job("19:45"), ligne_job("19:45")}));
    EXPECT_EQ(planificateur_.en_attente(), 1u);
}

TEST_F(ReveilTest, ChargerLeFichierDEtat) {
    struct Cas {
        const char* contenu;  // nullptr: no file
        bool actif;
        HeureReveil heure;
        bool bouton;  // built by the loading itself
    };
    const Cas cas[] = {
        {nullptr, false, {7, 0}, false},
        {"1,7,30", true, {7, 30}, true},
        {"1, 7, 30", true, {7, 30}, true},
        {" \n1,7,30\n", true, {7, 30}, true},
        {"1 ,7,30", false, {7, 30}, true},  // the first field is not exactly "1"
        {"1,7", false, {7, 0}, false},
        {"1,7,30,x", true, {7, 30}, true},
        {"1,7,30,", true, {7, 30}, true},
        {"0,19,5", false, {19, 5}, true},
        {"x,19,5", false, {19, 5}, true},
        // A time no clock shows is no alarm.
        {"1,25,99", false, {7, 0}, false},
        {"1,99,99", false, {7, 0}, false},
        {"1,-1,5", false, {7, 0}, false},
        {"1,7,60", false, {7, 0}, false},
        {"0,24,0", false, {7, 0}, false},
        {"1,23,59", true, {23, 59}, true},
        {"1,0,0", true, {0, 0}, true},
        {"1,7,30      ", true, {7, 30}, true},  // as a save in place leaves it
        {"1,+7,\u0663\u0660", true, {7, 30}, true},
        {"1,,30", false, {7, 0}, false},
        {"1,7.5,30", false, {7, 0}, false},
        {"1,99999999999,0", false, {7, 0}, false},
        {"", false, {7, 0}, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.contenu ? c.contenu : "(no file)");
        std::error_code ec;
        fs::remove(dossier_ / timekeeping::REVEIL_FILE, ec);
        if (c.contenu) ecrire(dossier_ / timekeeping::REVEIL_FILE, c.contenu);
        titres_.clear();
        boutons_.clear();
        jobs_.clear();
        creer().charger_reveil();
        EXPECT_EQ(reveil_->reveil_actif(), c.actif);
        EXPECT_EQ(reveil_->reveil_heure(), c.heure);
        EXPECT_EQ(boutons_.size(), c.bouton ? 1u : 0u);
        std::string hhmm = timekeeping::texte_heure_reveil(c.heure, ':');
        if (c.actif)
            EXPECT_EQ(titres_, std::vector<std::string>{"Réveil à " + hhmm});
        else
            EXPECT_TRUE(titres_.empty());
        EXPECT_EQ(planificateur_.en_attente(), c.actif ? 1u : 0u);
        // Loading neither writes the file nor hands a job to `at`.
        EXPECT_EQ(fichier(), c.contenu ? c.contenu : "<absent>");
        EXPECT_TRUE(jobs_.empty());
        EXPECT_TRUE(sons_.joues.empty());
        reveil_.reset();
    }
}

TEST_F(ReveilTest, FichierTropLongPrisPourAbsent) {
    // A valid state, then blanks beyond what any state file holds: not read.
    ecrire(dossier_ / timekeeping::REVEIL_FILE, "1,7,30" + std::string(70000, ' '));
    testing::internal::CaptureStderr();
    creer().charger_reveil();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "vornicelle : Fichier d'état ignoré : " + fichier_reveil() +
                                                          " (plus de 65536 octets, non lu)\n");
    EXPECT_FALSE(reveil_->reveil_actif());
    EXPECT_EQ(reveil_->reveil_heure(), (HeureReveil{7, 0}));
}

TEST_F(ReveilTest, AlarmeStockeeSonneAuChargement) {
    ecrire(dossier_ / timekeeping::REVEIL_FILE, "1,9,7");
    creer().charger_reveil();
    EXPECT_EQ(sons_.joues, std::vector<std::string>{"alarme"});
    EXPECT_EQ(affichage_.contenu, "\u23F0 09:07");
    EXPECT_EQ(affichage_.bg, "#FF4444");
    EXPECT_FALSE(reveil_->reveil_actif());
    EXPECT_EQ(fichier(), "0,9,7");
    EXPECT_TRUE(jobs_.empty());
    EXPECT_EQ(titres_, std::vector<std::string>{NOM_APPLI});
    EXPECT_EQ(boutons_.back(), "09.07 #6F6A20");
}

TEST_F(ReveilTest, FichierImpossibleAEcrireUneLigneEtPasDeJob) {
    // A folder where the file should be: it can be neither replaced nor written.
    fs::create_directory(dossier_ / timekeeping::REVEIL_FILE);
    creer();
    testing::internal::CaptureStdout();
    presser("7.30");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Erreur alarme système : Is a directory\n");
    EXPECT_TRUE(jobs_.empty());
    // The failure changes nothing in memory: armed, checking.
    EXPECT_TRUE(reveil_->reveil_actif());
    EXPECT_EQ(reveil_->reveil_heure(), (HeureReveil{7, 30}));
    EXPECT_EQ(planificateur_.en_attente(), 1u);
    // Shown where the user looks: the title and the armed button's tooltip.
    EXPECT_EQ(titres_.back(), "Réveil à 07:30 (non enregistré)");
    EXPECT_EQ(reveil_->infobulle(), " Réveil à 07:30 (non enregistré) ");
    planificateur_.avancer(1000);
    EXPECT_EQ(titres_.back(), "Réveil à 07:30 (non enregistré)");
    // No stray file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier_), {}), 1);

    // A disarming that is not saved shows too: the next start would arm it.
    testing::internal::CaptureStdout();
    presser("");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Erreur alarme système : Is a directory\n");
    EXPECT_FALSE(reveil_->reveil_actif());
    EXPECT_EQ(titres_.back(), std::string(NOM_APPLI) + " (désarmement non enregistré)");
    EXPECT_EQ(reveil_->infobulle(), " Réveil (désarmement non enregistré) ");

    // Once the file can be written again, the words go.
    fs::remove(dossier_ / timekeeping::REVEIL_FILE);
    presser("7.30");
    EXPECT_EQ(titres_.back(), "Réveil à 07:30");
    EXPECT_EQ(reveil_->infobulle(), " Réveil ");
    EXPECT_EQ(fichier(), "1,7,30");
    presser("");
    EXPECT_EQ(titres_.back(), NOM_APPLI);
    EXPECT_EQ(reveil_->infobulle(), " Réveil ");
}

// A state file made read-only while armed: the disarming is refused by the
// file, and the window says so; the next start arms it again, as the file
// says, and shows it armed.
TEST_F(ReveilTest, DesarmementNonEnregistreVisibleEtRechargeArme) {
    ecrire(dossier_ / timekeeping::REVEIL_FILE, "1,7,33");
    fs::permissions(dossier_ / timekeeping::REVEIL_FILE,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    creer().charger_reveil();
    ASSERT_TRUE(reveil_->reveil_actif());
    testing::internal::CaptureStdout();
    presser("");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Erreur alarme système : Permission denied\n");
    EXPECT_FALSE(reveil_->reveil_actif());
    EXPECT_EQ(titres_.back(), std::string(NOM_APPLI) + " (désarmement non enregistré)");
    EXPECT_EQ(boutons_.back(), "07.33 #6F6A20");
    EXPECT_EQ(reveil_->infobulle(), " Réveil (désarmement non enregistré) ");
    EXPECT_EQ(fichier(), "1,7,33");

    titres_.clear();
    creer().charger_reveil();
    EXPECT_TRUE(reveil_->reveil_actif());
    EXPECT_EQ(titres_, std::vector<std::string>{"Réveil à 07:33"});
}

TEST_F(ReveilTest, AtIntrouvableUneLigneEtResteArme) {
    fs::create_directory(dossier_ / "vide");
    setenv("PATH", (dossier_ / "vide").c_str(), 1);
    creer(true);
    testing::internal::CaptureStdout();
    presser("7.30");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Erreur alarme système : No such file or directory\n");
    EXPECT_TRUE(reveil_->reveil_actif());
    EXPECT_EQ(fichier(), "1,7,30");
    EXPECT_EQ(titres_.back(), "Réveil à 07:30 (sans tâche at)");
}

TEST_F(ReveilTest, RemiseEchoueeVisibleDansLeTitreEtLInfobulle) {
    at_.erreur = systeme::Echec{"at a échoué (code 1)"};
    creer();
    testing::internal::CaptureStdout();
    presser("7.30");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Erreur alarme système : at a échoué (code 1)\n");
    // Armed and saved all the same; the window says it will not ring once closed.
    EXPECT_TRUE(reveil_->reveil_actif());
    EXPECT_EQ(fichier(), "1,7,30");
    EXPECT_EQ(titres_.back(), "Réveil à 07:30 (sans tâche at)");
    EXPECT_EQ(reveil_->infobulle(), " Réveil à 07:30 (sans tâche at) ");
    EXPECT_EQ(boutons_.back(), "07.30 #FF4444");
    planificateur_.avancer(1000);
    EXPECT_EQ(titres_.back(), "Réveil à 07:30 (sans tâche at)");

    // Disarmed, the mark goes.
    testing::internal::CaptureStdout();
    presser("");
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(reveil_->sans_tache_at());
    EXPECT_EQ(titres_.back(), NOM_APPLI);
    EXPECT_EQ(reveil_->infobulle(), " Réveil ");

    // Armed again, for the same time, with `at` working: no mark.
    at_.erreur = systeme::Fait();
    presser("7.30");
    EXPECT_EQ(titres_.back(), "Réveil à 07:30");
    EXPECT_EQ(reveil_->infobulle(), " Réveil ");
    EXPECT_EQ(jobs_.size(), 2u);
}

// Hand-overs end later, from the event loop: only the one of the latest
// save may set or clear the mark, whatever order they end in.
TEST_F(ReveilTest, SeuleLaDerniereRemiseCompte) {
    at_.differer = true;
    creer();
    testing::internal::CaptureStdout();
    auto finir = [&](size_t i, systeme::Fait erreur) {
        ASSERT_LT(i, at_.en_cours.size());
        at_.en_cours[i](erreur);
    };
    presser("7.30");   // hand-over 0
    presser("");       // disarmed
    presser("8.15");   // hand-over 1
    ASSERT_EQ(at_.en_cours.size(), 2u);
    EXPECT_EQ(titres_.back(), "Réveil à 08:15");  // nothing known yet: no mark

    // The 07:30 one fails after the 08:15 arming: not this alarm's.
    const size_t titres = titres_.size();
    finir(0, systeme::Echec{"at n'a pas fini en 10 s"});
    EXPECT_FALSE(reveil_->sans_tache_at());
    EXPECT_EQ(titres_.size(), titres);
    EXPECT_EQ(reveil_->infobulle(), " Réveil ");

    finir(1, systeme::Echec{"at a échoué (code 1)"});
    EXPECT_EQ(titres_.back(), "Réveil à 08:15 (sans tâche at)");
    EXPECT_EQ(reveil_->infobulle(), " Réveil à 08:15 (sans tâche at) ");

    // Disarmed and armed again for the same time; the older hand-over's
    // late success changes nothing, the newer one's failure marks again,
    // and a later success of a newer one clears it.
    presser("");
    presser("8.15");  // hand-over 2
    EXPECT_EQ(titres_.back(), "Réveil à 08:15");
    finir(2, systeme::Echec{"at a échoué (code 1)"});
    EXPECT_EQ(titres_.back(), "Réveil à 08:15 (sans tâche at)");
    finir(1, systeme::Fait());
    EXPECT_TRUE(reveil_->sans_tache_at());
    presser("");
    presser("8.15");  // hand-over 3
    finir(3, systeme::Fait());
    EXPECT_FALSE(reveil_->sans_tache_at());
    EXPECT_EQ(titres_.back(), "Réveil à 08:15");

    // Armed for the current minute: it rings at once; its hand-over failing
    // afterwards marks nothing, the alarm being disarmed.
    presser("");
    presser("9.07");  // hand-over 4
    ASSERT_FALSE(reveil_->reveil_actif());
    finir(4, systeme::Echec{"at a échoué (code 1)"});
    EXPECT_EQ(titres_.back(), NOM_APPLI);
    EXPECT_EQ(reveil_->infobulle(), " Réveil ");

    // A hand-over that ends after the alarm is gone reaches nothing.
    presser("7.30");  // hand-over 5
    reveil_.reset();
    finir(5, systeme::Echec{"at a échoué (code 1)"});
    testing::internal::GetCapturedStdout();
}

TEST_F(ReveilTest, RemiseAAtArgumentEtLigne) {
    creer(true);
    presser("7.5");
    // Followed on the timers, not waited for: the press is over at once.
    EXPECT_TRUE(at_systeme_.occupe());
    ASSERT_TRUE(test::faire_tourner(planificateur_, [&] { return at_systeme_.occupe(); }));
    std::string quote = "'" + (dossier_ / "alarme.wav").string() + "'";
    EXPECT_EQ(lire(dossier_ / "journal.txt"), "at 07:05\naplay " + quote + "\n");
}

TEST(RemiseAAt, CheminsHostilesJouentLeFichierEtRienDAutre) {
    const test::EnvironnementSauve environnement;  // PATH and logs put back
    const test::DossierTemporaire temporaire("at");
    const fs::path racine = temporaire.chemin();
    // A fake aplay that records each of its arguments, NUL-terminated.
    fs::create_directory(racine / "bin");
    ecrire(racine / "bin" / "aplay", "#!/bin/sh\nprintf '%s\\0' \"$@\" >> \"$APLAY_LOG\"\n");
    fs::permissions(racine / "bin" / "aplay", fs::perms::owner_all);
    setenv("APLAY_LOG", (racine / "aplay.log").c_str(), 1);
    setenv("VORNICELLE_TEST_LOG", (racine / "journal.txt").c_str(), 1);
    setenv("PATH", ((racine / "bin").string() + ":" + VORNICELLE_FAKE_BIN + ":" + environnement.path()).c_str(), 1);

    const char* noms[] = {
        "a b  c",
        "l'heure",
        "'",
        "''\\''",
        "\"guillemets\"",
        "$(touch pwned)",
        "`touch pwned`",
        "x; touch pwned; y",
        "x' ; touch pwned ; echo '",
        "ligne\nsuivante",
        "fin\n",
        "$HOME ${PATH} $0 *",
        "back\\slash\\",
        "r\u00E9veil \u23F0 | & < > # ~",
        "-n",
    };
    int numero = 0;
    for (const char* nom : noms) {
        SCOPED_TRACE(nom);
        const fs::path cas = racine / ("cas" + std::to_string(++numero));
        const fs::path ici = cas / nom;
        fs::create_directories(ici);
        // The sound file as the program finds it when started from `ici`.
        const std::string fichier = sound::resource_path("alarme.wav", {}, ici);
        ASSERT_EQ(fichier, (ici / "alarme.wav").string());
        std::error_code ec;
        fs::remove(racine / "journal.txt", ec);
        fs::remove(racine / "aplay.log", ec);

        test::HorlogeFixe horloge;
        test::PlanificateurVirtuel planificateur{&horloge};
        timekeeping::AtSysteme at(planificateur, horloge);
        std::optional<systeme::Fait> fin;
        at.remettre("07:30", timekeeping::ligne_aplay(fichier),
                    [&](const systeme::Fait& e) { fin = e; });
        ASSERT_TRUE(test::faire_tourner(planificateur, [&] { return !fin; }));
        ASSERT_TRUE(test::fait(*fin));
        const std::string journal = lire(racine / "journal.txt");
        ASSERT_EQ(journal.rfind("at 07:30\n", 0), 0u) << journal;
        const std::string job = journal.substr(9);
        EXPECT_EQ(job, "aplay " + timekeeping::citer_sh(fichier) + "\n");

        // Run the recorded job as `at` does, with /bin/sh, from that folder.
        ecrire(cas / "job", job);
        auto pid = systeme::lancer({"sh", "-c", "cd -- \"$1\" && exec sh \"$2\"", "sh", cas.string(), (cas / "job").string()});
        ASSERT_TRUE(pid);
        auto statut = systeme::attendre(*pid);
        ASSERT_TRUE(statut);
        EXPECT_TRUE(WIFEXITED(*statut) && WEXITSTATUS(*statut) == 0);
        EXPECT_EQ(lire(racine / "aplay.log"), fichier + std::string(1, '\0'));
    }
    // Nothing else ran: no file named "pwned" anywhere.
    for (const auto& e : fs::recursive_directory_iterator(racine))
        EXPECT_NE(e.path().filename(), "pwned") << e.path();
}

TEST(RemiseAAt, AtQuiNeLitPasSonEntree) {
    // An `at` that ends at once: writing a job longer than the pipe holds
    // meets the closed pipe, and that must neither kill us nor block.
    const test::EnvironnementSauve environnement;
    const test::DossierTemporaire temporaire("at");
    const fs::path racine = temporaire.chemin();
    ecrire(racine / "at", "#!/bin/sh\nexit 0\n");
    fs::permissions(racine / "at", fs::perms::owner_all);
    setenv("PATH", (racine.string() + ":" + environnement.path()).c_str(), 1);
    test::HorlogeFixe horloge;
    test::PlanificateurVirtuel planificateur{&horloge};
    timekeeping::AtSysteme at(planificateur, horloge);
    std::optional<systeme::Fait> fin;
    at.remettre("07:30", std::string(4 << 20, 'x'), [&](const systeme::Fait& e) { fin = e; });
    ASSERT_TRUE(test::faire_tourner(planificateur, [&] { return !fin; }));
    EXPECT_TRUE(test::fait(*fin));
}

using test::en_utilisateur_ordinaire;

TEST_F(ReveilTest, EcritureParFichierRenommeOuSurPlace) {
    const std::string nom = timekeeping::REVEIL_FILE;
    // Through a renamed file, named as the program names it, with no folder
    // (a child moves to the folder; this process stays where it is): exact
    // content, the old file's mode kept, no stray file left.
    const fs::path etat = dossier_ / nom;
    ecrire(etat, "0,19,5 and a longer tail");
    fs::permissions(etat, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(test::dans_un_enfant([&] {
                  fs::current_path(dossier_);
                  return timekeeping::ecrire_fichier_reveil(nom, "1,7,30") ? 0 : 1;
              }),
              0);
    EXPECT_EQ(lire(etat), "1,7,30");
    EXPECT_EQ(fs::status(etat).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier_), {}), 1);

    // A folder we may not write, holding a file we may: written in place.
    const fs::path ferme = dossier_ / "ferme";
    fs::create_directory(ferme);
    ecrire(ferme / nom, "0,19,5 and a longer tail");
    fs::permissions(dossier_, fs::perms::all, fs::perm_options::add);
    fs::permissions(ferme / nom, fs::perms::all);
    fs::permissions(ferme, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    std::string cible = (ferme / nom).string();
    EXPECT_EQ(en_utilisateur_ordinaire([&] { return timekeeping::ecrire_fichier_reveil(cible, "1,7,30") ? 0 : 1; }), 0);
    // Never shortened (a cut would leave a part): blanks to the old length,
    // which the reading takes for nothing.
    const std::string sur_place = lire(ferme / nom);
    EXPECT_EQ(sur_place, "1,7,30" + std::string(std::string_view("0,19,5 and a longer tail").size() - 6, ' '));
    const auto relu = timekeeping::lire_etat_reveil(sur_place);
    ASSERT_TRUE(relu);
    EXPECT_TRUE(relu->actif);
    EXPECT_EQ(relu->heure, (HeureReveil{7, 30}));
    // ... but not created there.
    std::string absent = (ferme / "autre.txt").string();
    EXPECT_EQ(en_utilisateur_ordinaire([&] {
                  auto e = timekeeping::ecrire_fichier_reveil(absent, "1,7,30");
                  return e.raison() == "Permission denied" ? 0 : 1;
              }),
              0);
    EXPECT_FALSE(fs::exists(ferme / "autre.txt"));

    // A file we may not write stays as it was, even in a writable folder.
    const fs::path ouvert = dossier_ / "ouvert";
    fs::create_directory(ouvert);
    fs::permissions(ouvert, fs::perms::all);
    ecrire(ouvert / nom, "0,19,5");
    fs::permissions(ouvert / nom, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    cible = (ouvert / nom).string();
    EXPECT_EQ(en_utilisateur_ordinaire([&] {
                  auto e = timekeeping::ecrire_fichier_reveil(cible, "1,7,30");
                  return e.raison() == "Permission denied" ? 0 : 1;
              }),
              0);
    EXPECT_EQ(lire(ouvert / nom), "0,19,5");
    fs::permissions(ferme, fs::perms::owner_all, fs::perm_options::add);
}

TEST_F(ReveilTest, FermetureDemandeSeulementSiArme) {
    creer();
    EXPECT_TRUE(reveil_->confirmer_fermeture());
    EXPECT_TRUE(questions_.empty());

    presser("7.30");
    reponse_ = false;
    EXPECT_FALSE(reveil_->confirmer_fermeture());
    EXPECT_EQ(questions_,
              std::vector<std::string>{"Réveil actif|Le réveil est réglé pour 07:30.\n    Voulez-vous quitter ?"});
    // "No" changes nothing: the checks go on.
    planificateur_.avancer(1000);
    EXPECT_TRUE(reveil_->reveil_actif());
    EXPECT_EQ(titres_.back(), "Réveil à 07:30");
    EXPECT_EQ(planificateur_.en_attente(), 1u);

    reponse_ = true;
    EXPECT_TRUE(reveil_->confirmer_fermeture());
    EXPECT_EQ(questions_.size(), 2u);
    // Closing saves nothing: the file still says armed.
    EXPECT_EQ(fichier(), "1,7,30");

    // A close request that comes while the question is showing asks nothing
    // more and closes nothing; the answer to the first one decides.
    std::vector<bool> pendant;
    VueEnregistree vue;
    vue.repondre = [&] {
        pendant.push_back(reveil_->confirmer_fermeture());
        return true;
    };
    reveil_.reset();
    reveil_ = std::make_unique<timekeeping::Reveil>(affichage_, horloge_, planificateur_, sons_, NOM_APPLI, fichier_reveil(),
                                               donnees(), vue);
    reveil_->charger_reveil();
    ASSERT_TRUE(reveil_->reveil_actif());
    EXPECT_TRUE(reveil_->confirmer_fermeture());
    EXPECT_EQ(pendant, std::vector<bool>{false});
    reveil_.reset();  // before its view goes
}

}  // namespace
