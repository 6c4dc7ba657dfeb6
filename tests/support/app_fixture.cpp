/*
 * Builds the whole application around real Tk, a fixed clock and virtual timers, with HOME and the
 * fake programs' log in a fresh temporary folder. TearDown undoes SetUp in reverse, waiting for
 * sound players and children before dropping them. The fake programs append lines to journal.txt,
 * which journal and attendre_journal read back.
 */
#include "app_fixture.hpp"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <unistd.h>

#ifndef VORNICELLE_FAKE_BIN
#error "VORNICELLE_FAKE_BIN must name the folder of fake programs"
#endif

namespace test {

namespace fs = std::filesystem;

std::vector<char> etats_enfants() {
    std::vector<char> etats;
    const std::string moi = std::to_string(getpid());
    for (const auto& e : fs::directory_iterator("/proc")) {
        std::istringstream in(lire(e.path() / "stat"));
        std::string ligne;
        // Entries that are not processes have no stat file, read as empty and are skipped here.
        if (!std::getline(in, ligne)) continue;
        // "pid (comm) state ppid ...": comm may hold blanks and parentheses.
        auto fin = ligne.rfind(')');
        if (fin == std::string::npos) continue;
        std::istringstream reste(ligne.substr(fin + 1));
        char etat = 0;
        std::string ppid;
        reste >> etat >> ppid;
        if (ppid == moi) etats.push_back(etat);
    }
    return etats;
}

bool enfants_tous_finis() {
    for (int i = 0; i < 500; ++i) {
        auto e = etats_enfants();
        // An empty list passes too: with no children, 0 zombies equals 0 entries. 500 tries of 10
        // ms give the header's 5 s.
        if (std::count(e.begin(), e.end(), 'Z') == static_cast<std::ptrdiff_t>(e.size())) return true;
        usleep(10'000);
    }
    return false;
}

void AppTest::SetUp() {
    // Saved before anything changes PATH, HOME or the log variable, so TearDown's reset puts them
    // back.
    environnement_.emplace();
    TkTest::SetUp();
    temporaire_.emplace("test");
    dossier_ = temporaire_->chemin();
    // The fake programs' folder goes first, so programs of the same name there are found before
    // the system's.
    setenv("PATH", (std::string(VORNICELLE_FAKE_BIN) + ":" + environnement_->path()).c_str(), 1);
    setenv("HOME", dossier_.c_str(), 1);
    setenv("VORNICELLE_TEST_LOG", (dossier_ / "journal.txt").c_str(), 1);
    horloge_.heure = systeme::HeureLocale{9, 7, 0, 5, 1};
    // Linked to horloge_, so advancing the timers moves the clock's seconds too.
    planificateur_ = std::make_unique<PlanificateurVirtuel>(&horloge_);
    enfants_ = std::make_unique<systeme::Enfants>(*planificateur_);
    donnees_ = sound::Ressources(fs::canonical(dossier_).string());
    sons_ = std::make_unique<sound::LecteurPlay>(*planificateur_, nullptr, donnees_);
}

void AppTest::TearDown() {
    if (interp_ && interp_->existe(".")) {
        EXPECT_TRUE(interp_->appeler({"destroy", "."}));
    }
    // The application goes before the sound player, children and timers built into its services.
    application_.reset();
    // Let the children finish so that none outlives the test.
    for (int i = 0; i < 200 && sons_ && sons_->lecteurs() > 0; ++i) usleep(10'000);
    sons_.reset();
    // Repeats while recolter returns more than zero, up to 200 rounds of 10 ms.
    for (int i = 0; i < 200 && enfants_ && enfants_->recolter() > 0; ++i) usleep(10'000);
    enfants_.reset();
    planificateur_.reset();
    TkTest::TearDown();
    // Restored after Tk is gone, for the next test.
    environnement_.reset();
    temporaire_.reset();
}

app::Services AppTest::services(systeme::Horloge& horloge, systeme::Planificateur& planificateur) {
    return app::Services{horloge, planificateur, *sons_, *enfants_, dossier_.string(), fichier_reveil(), donnees_};
}

void AppTest::demarrer() {
    application_ = std::make_unique<ApplicationSuivie>(
        *interp_, services(horloge_, *planificateur_), remises_);
    application_->demarrer();
    update();
}

std::vector<std::string> AppTest::journal() const {
    std::vector<std::string> lignes;
    std::istringstream in(lire(dossier_ / "journal.txt"));
    for (std::string l; std::getline(in, l);) lignes.push_back(l);
    return lignes;
}

std::vector<std::string> AppTest::attendre_journal(std::size_t n) const {
    for (int i = 0; i < 250 && journal().size() < n; ++i) usleep(20'000);
    // Every fake program writes its lines before it ends: once every child
    // has ended, no unexpected extra line can still come. None is collected
    // here, so the window's own collecting is left as it was.
    enfants_tous_finis();
    return journal();
}

std::string AppTest::ligne_son(const std::string& nom) const {
    auto argv = sound::arguments_play(nom, donnees_.chemin("vornicelle.wav"));
    std::string ligne;
    if (!argv) return ligne;
    // Skips argv[0] ("play") and joins the rest with single spaces, e.g. "clic" gives
    // "<data>/vornicelle.wav trim 0.0 0.1".
    for (size_t i = 1; i < argv->size(); ++i) ligne += (i > 1 ? " " : "") + (*argv)[i];
    return ligne;
}

void AppTest::vider_journal() const {
    std::error_code ec;
    fs::remove(dossier_ / "journal.txt", ec);
}

}  // namespace test
