// The helper process that starts the sound players: what it starts, that it
// collects them, that it leaves with the program, and that a gone helper
// is reported so that the caller can start the player itself.
#include "disque.hpp"
#include "environnement.hpp"
#include "sound/relais.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sound/sons.hpp"
#include "system/planificateur.hpp"

namespace {

namespace fs = std::filesystem;

using test::lire;

// The lines of `texte`, sorted: players run side by side and log in any order.
std::vector<std::string> lignes_triees(const std::string& texte) {
    std::vector<std::string> v;
    std::istringstream s(texte);
    for (std::string l; std::getline(s, l);) v.push_back(l);
    std::sort(v.begin(), v.end());
    return v;
}

// Waits up to five seconds for `condition`.
template <class F>
bool attendre_que(F condition) {
    for (int i = 0; i < 500; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

// The children the process `pid` has now (its main thread's).
std::string enfants_de(pid_t pid) {
    return lire("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
}

// A planner that never runs anything: the direct path's children are not
// looked at here.
class SansMinuterie final : public systeme::Planificateur {
public:
    systeme::Job planifier(int, std::function<void()>) override { return {}; }
    void annuler(systeme::Job) override {}
};

// The fake player on PATH, logging into a scratch folder, before the
// helper is forked (it keeps the environment it was started with).
class Relais : public ::testing::Test {
protected:
    void SetUp() override {
        environnement_.emplace();
        setenv("PATH", (std::string(VORNICELLE_FAKE_BIN) + ":" + environnement_->path()).c_str(), 1);
        setenv("VORNICELLE_TEST_LOG", (dossier_ / "journal.txt").c_str(), 1);
    }
    void TearDown() override {
        environnement_.reset();
    }
    std::string journal() const { return lire(dossier_ / "journal.txt"); }

    std::optional<test::EnvironnementSauve> environnement_;
    test::DossierTemporaire temporaire_{"relais"};
    const fs::path dossier_ = temporaire_.chemin();
};

TEST_F(Relais, StartsEachPlayerWithItsArgumentsAndCollectsIt) {
    auto relais = son::Relais::demarrer(VORNICELLE_SON);
    ASSERT_TRUE(relais);
    SansMinuterie minuterie;
    systeme::Enfants enfants(minuterie);
    son::LecteurPlay lecteur(enfants, relais.get());
    lecteur.joue_son("clic");
    lecteur.joue_son("erreur");
    // Arguments with blanks and an empty one go through as they are.
    ASSERT_TRUE(relais->lancer({"play", "/a b/c.wav", "", "trim"}));

    const std::string fichier = son::resource_path("vornicelle.wav");
    const std::string attendu =
        fichier + " trim 0.0 0.1\n" + fichier + " trim 0.1 0.1\n" + "/a b/c.wav  trim\n";
    EXPECT_TRUE(attendre_que([&] { return journal().size() >= attendu.size(); }));
    EXPECT_EQ(lignes_triees(journal()), lignes_triees(attendu));
    // Started by the helper, not by us; and none is left defunct.
    EXPECT_EQ(enfants.recolter(), 0u);
    EXPECT_TRUE(attendre_que([&] { return enfants_de(relais->pid()).empty(); })) << enfants_de(relais->pid());
}

TEST_F(Relais, IsTheSmallHelperProgramNotACopyOfOurs) {
    auto relais = son::Relais::demarrer(VORNICELLE_SON);
    ASSERT_TRUE(relais);
    const std::string proc = "/proc/" + std::to_string(relais->pid());
    EXPECT_EQ(fs::read_symlink(proc + "/exe"), fs::canonical(VORNICELLE_SON));
    EXPECT_EQ(lire(proc + "/comm"), "vornicelle-son\n");
}

TEST_F(Relais, AHelperThatCannotStartIsNone) {
    // The caller then starts its players itself, as with a gone helper.
    EXPECT_FALSE(son::Relais::demarrer((dossier_ / "absent").string()));
    EXPECT_FALSE(son::Relais::demarrer(""));
}

TEST_F(Relais, LeavesWhenTheProgramLetsGo) {
    auto relais = son::Relais::demarrer(VORNICELLE_SON);
    ASSERT_TRUE(relais);
    const pid_t pid = relais->pid();
    EXPECT_EQ(kill(pid, 0), 0);
    relais.reset();  // closes the socket and waits for the helper
    EXPECT_NE(kill(pid, 0), 0);
}

TEST_F(Relais, AGoneHelperSendsTheCallerBackToItsOwnStart) {
    auto relais = son::Relais::demarrer(VORNICELLE_SON);
    ASSERT_TRUE(relais);
    ASSERT_EQ(kill(relais->pid(), SIGKILL), 0);
    EXPECT_TRUE(attendre_que([&] { return !relais->lancer({"play", "x"}); }));
    EXPECT_FALSE(relais->lancer({"play", "x"}));
    // Collected once found gone: no defunct helper is left behind.
    EXPECT_TRUE(attendre_que([&] {
        relais->lancer({"play", "x"});
        return kill(relais->pid(), 0) != 0;
    }));

    // The player then starts from the caller, as a child of its own.
    SansMinuterie minuterie;
    systeme::Enfants enfants(minuterie);
    son::LecteurPlay lecteur(enfants, relais.get());
    lecteur.joue_son("alarme");
    EXPECT_TRUE(attendre_que([&] { return journal().find("trim 0.3 0.8\n") != std::string::npos; })) << journal();
    EXPECT_TRUE(attendre_que([&] { return enfants.recolter() == 0; }));
}

TEST_F(Relais, RefusesWhatItCannotCarry) {
    auto relais = son::Relais::demarrer(VORNICELLE_SON);
    ASSERT_TRUE(relais);
    EXPECT_FALSE(relais->lancer({}));
    EXPECT_FALSE(relais->lancer({"play", std::string(son::Relais::TAILLE_MAX, 'a')}));
    EXPECT_FALSE(relais->lancer({"play", std::string("a\0b", 3)}));
}

}  // namespace
