// The helper process that starts the sound players: what it starts, that it
// collects them, that it leaves with the program, that a gone helper
// is reported so that the caller can start the player itself, that no
// player inherits a descriptor of ours, and how many players may run.
#include "disque.hpp"
#include "environnement.hpp"
#include "sound/relais.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sound/sons.hpp"
#include "systeme/planificateur.hpp"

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
        relacher();
        environnement_.reset();
    }
    std::string journal() const { return lire(dossier_ / "journal.txt"); }
    std::size_t lignes() const { return lignes_triees(journal()).size(); }

    // A player of the test's own, first on PATH (to be called before the
    // helper starts, which keeps the PATH it was started with): it notes
    // its pid and the descriptors it was started with (those of `ls`, its
    // child, which inherits them: the shell's own, script included, are
    // close-on-exec), then its arguments, and hangs while `suspendre`
    // exists in the scratch folder, as a player whose sound device never
    // answers does.
    void installer_lecteur() {
        fs::create_directory(dossier_ / "bin");
        const fs::path play = dossier_ / "bin" / "play";
        std::ofstream(play) << "#!/bin/sh\n"
                               "d='" << dossier_.string() << "'\n"
                               "echo $$ >> \"$d/pids\"\n"
                               "ls -l /proc/self/fd > \"$d/fd.$$\"\n"
                               "printf '%s\\n' \"$*\" >> \"$d/journal.txt\"\n"
                               "[ -e \"$d/suspendre\" ] && exec sleep 600\n"
                               "exit 0\n";
        fs::permissions(play, fs::perms::owner_all);
        setenv("PATH", ((dossier_ / "bin").string() + ":" + getenv("PATH")).c_str(), 1);
    }
    void suspendre() { std::ofstream(dossier_ / "suspendre").flush(); }

    // The pids the players noted.
    std::vector<pid_t> pids() const {
        std::vector<pid_t> v;
        std::istringstream s(lire(dossier_ / "pids"));
        for (pid_t p; s >> p;) v.push_back(p);
        return v;
    }
    // How many of the players are still running (neither ended nor defunct).
    std::size_t vivants() const {
        std::size_t n = 0;
        for (pid_t p : pids()) {
            const std::string stat = lire("/proc/" + std::to_string(p) + "/stat");
            const auto fin = stat.rfind(')');
            if (fin != std::string::npos && fin + 2 < stat.size() && stat[fin + 2] != 'Z') ++n;
        }
        return n;
    }
    // Ends the players that hang, and lets the next ones end at once.
    void relacher() {
        fs::remove(dossier_ / "suspendre");
        for (pid_t p : pids()) kill(p, SIGKILL);
    }

    std::optional<test::EnvironnementSauve> environnement_;
    test::DossierTemporaire temporaire_{"relais"};
    const fs::path dossier_ = temporaire_.chemin();
};

TEST_F(Relais, StartsEachPlayerWithItsArgumentsAndCollectsIt) {
    auto relais = sound::Relais::demarrer(VORNICELLE_SON);
    ASSERT_TRUE(relais);
    SansMinuterie minuterie;
    sound::LecteurPlay lecteur(minuterie, relais.get());
    lecteur.joue_son("clic");
    lecteur.joue_son("erreur");
    // Arguments with blanks and an empty one go through as they are.
    ASSERT_TRUE(relais->lancer({"play", "/a b/c.wav", "", "trim"}));

    const std::string fichier = sound::resource_path("vornicelle.wav");
    const std::string attendu =
        fichier + " trim 0.0 0.1\n" + fichier + " trim 0.1 0.1\n" + "/a b/c.wav  trim\n";
    EXPECT_TRUE(attendre_que([&] { return journal().size() >= attendu.size(); }));
    EXPECT_EQ(lignes_triees(journal()), lignes_triees(attendu));
    // Started by the helper, not by us; and none is left defunct.
    EXPECT_EQ(lecteur.lecteurs(), 0u);
    EXPECT_TRUE(attendre_que([&] { return enfants_de(relais->pid()).empty(); })) << enfants_de(relais->pid());
}

TEST_F(Relais, IsTheSmallHelperProgramNotACopyOfOurs) {
    auto relais = sound::Relais::demarrer(VORNICELLE_SON);
    ASSERT_TRUE(relais);
    const std::string proc = "/proc/" + std::to_string(relais->pid());
    EXPECT_EQ(fs::read_symlink(proc + "/exe"), fs::canonical(VORNICELLE_SON));
    EXPECT_EQ(lire(proc + "/comm"), "vornicelle-son\n");
}

TEST_F(Relais, AHelperThatCannotStartIsNone) {
    // The caller then starts its players itself, as with a gone helper.
    EXPECT_FALSE(sound::Relais::demarrer((dossier_ / "absent").string()));
    EXPECT_FALSE(sound::Relais::demarrer(""));
}

TEST_F(Relais, LeavesWhenTheProgramLetsGo) {
    auto relais = sound::Relais::demarrer(VORNICELLE_SON);
    ASSERT_TRUE(relais);
    const pid_t pid = relais->pid();
    EXPECT_EQ(kill(pid, 0), 0);
    relais.reset();  // closes the socket and waits for the helper
    EXPECT_NE(kill(pid, 0), 0);
}

TEST_F(Relais, AGoneHelperSendsTheCallerBackToItsOwnStart) {
    auto relais = sound::Relais::demarrer(VORNICELLE_SON);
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
    sound::LecteurPlay lecteur(minuterie, relais.get());
    lecteur.joue_son("alarme");
    EXPECT_TRUE(attendre_que([&] { return journal().find("trim 0.3 0.8\n") != std::string::npos; })) << journal();
    EXPECT_TRUE(attendre_que([&] { return lecteur.lecteurs() == 0; }));
}

TEST_F(Relais, RefusesWhatItCannotCarry) {
    auto relais = sound::Relais::demarrer(VORNICELLE_SON);
    ASSERT_TRUE(relais);
    EXPECT_FALSE(relais->lancer({}));
    EXPECT_FALSE(relais->lancer({"play", std::string(sound::Relais::TAILLE_MAX, 'a')}));
    EXPECT_FALSE(relais->lancer({"play", std::string("a\0b", 3)}));
}

// The descriptors above 2 that the listing `ls -l /proc/self/fd` shows,
// less the listing's own folder: number and what it points to.
std::map<int, std::string> descripteurs_en_plus(const std::string& listing) {
    std::map<int, std::string> v;
    std::istringstream s(listing);
    for (std::string l; std::getline(s, l);) {
        const auto fleche = l.find(" -> ");
        if (fleche == std::string::npos) continue;
        const auto debut = l.rfind(' ', fleche - 1) + 1;
        const int fd = std::stoi(l.substr(debut, fleche - debut));
        const std::string cible = l.substr(fleche + 4);
        if (fd > 2 && !(cible.starts_with("/proc/") && cible.ends_with("/fd"))) v[fd] = cible;
    }
    return v;
}

// The descriptors `pid` has now, by number: what each points to.
std::map<int, std::string> descripteurs_de(pid_t pid) {
    std::map<int, std::string> v;
    for (const auto& e : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd"))
        v[std::stoi(e.path().filename().string())] = fs::read_symlink(e.path()).string();
    return v;
}

TEST_F(Relais, PlayersInheritNoDescriptorOfOurs) {
    // Descriptors of ours without close-on-exec, as a library might leave
    // them: a pipe and a socket.
    int tube[2], paire[2];
    ASSERT_EQ(pipe(tube), 0);
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, paire), 0);
    installer_lecteur();
    auto relais = sound::Relais::demarrer(VORNICELLE_SON);
    ASSERT_TRUE(relais);
    SansMinuterie minuterie;
    sound::LecteurPlay par_le_relais(minuterie, relais.get()), direct(minuterie);
    par_le_relais.joue_son("clic");
    ASSERT_TRUE(attendre_que([&] { return lignes() == 1; }));
    // The helper, at work, has its socket as 3 and nothing more, close-on-exec.
    auto du_relais = descripteurs_de(relais->pid());
    EXPECT_EQ(du_relais.size(), 4u);
    EXPECT_TRUE(du_relais[3].starts_with("socket:")) << du_relais[3];
    const std::string info = lire("/proc/" + std::to_string(relais->pid()) + "/fdinfo/3");
    const auto flags = info.find("flags:");
    ASSERT_NE(flags, std::string::npos) << info;
    EXPECT_NE(std::stoul(info.substr(flags + 6), nullptr, 8) & O_CLOEXEC, 0u) << info;
    direct.joue_son("erreur");
    ASSERT_TRUE(attendre_que([&] { return lignes() == 2; }));
    // And once the helper is gone, from us again.
    ASSERT_EQ(kill(relais->pid(), SIGKILL), 0);
    ASSERT_TRUE(attendre_que([&] { return !relais->lancer({"true"}); }));
    par_le_relais.joue_son("alarme");
    ASSERT_TRUE(attendre_que([&] { return lignes() == 3; }));

    const std::vector<pid_t> lecteurs = pids();
    ASSERT_EQ(lecteurs.size(), 3u);
    for (pid_t p : lecteurs) {
        const std::string listing = lire(dossier_ / ("fd." + std::to_string(p)));
        EXPECT_NE(listing.find(" 2 -> /dev/null"), std::string::npos) << listing;
        EXPECT_EQ(descripteurs_en_plus(listing), (std::map<int, std::string>{})) << listing;
    }
    for (int fd : {tube[0], tube[1], paire[0], paire[1]}) close(fd);
}

TEST_F(Relais, AKilledHelperLeavesNoClickSilent) {
    // Its players hang, as they would on a sound device that never answers.
    installer_lecteur();
    suspendre();
    auto relais = sound::Relais::demarrer(VORNICELLE_SON);
    ASSERT_TRUE(relais);
    SansMinuterie minuterie;
    sound::LecteurPlay lecteur(minuterie, relais.get());
    for (int i = 0; i < 3; ++i) lecteur.joue_son("clic");
    ASSERT_TRUE(attendre_que([&] { return vivants() == 3; })) << journal();

    ASSERT_EQ(kill(relais->pid(), SIGKILL), 0);
    const std::string stat = "/proc/" + std::to_string(relais->pid()) + "/stat";
    ASSERT_TRUE(attendre_que([&] { return lire(stat).find(") Z ") != std::string::npos; }));
    for (int i = 0; i < 5; ++i) lecteur.joue_son("erreur");
    // Every one of the five plays, started by us.
    EXPECT_TRUE(attendre_que([&] { return vivants() == 8; })) << journal();
    EXPECT_EQ(lecteur.lecteurs(), 5u);
    EXPECT_TRUE(relais->perdu());
    // And the helper was collected on the way.
    EXPECT_EQ(lire(stat), "");
}

TEST_F(Relais, HangingPlayersStopAtTheCap) {
    installer_lecteur();
    SansMinuterie minuterie;
    for (bool avec_relais : {true, false}) {
        SCOPED_TRACE(avec_relais ? "par le relais" : "sans relais");
        fs::remove(dossier_ / "journal.txt");
        fs::remove(dossier_ / "pids");
        suspendre();
        auto relais = avec_relais ? sound::Relais::demarrer(VORNICELLE_SON) : nullptr;
        ASSERT_EQ(static_cast<bool>(relais), avec_relais);
        sound::LecteurPlay lecteur(minuterie, relais.get());

        for (int i = 0; i < 40; ++i) lecteur.joue_son("clic");
        ASSERT_TRUE(attendre_que([&] { return lignes() >= sound::LECTEURS_MAX; })) << journal();
        // Give any player beyond the cap a second to show up.
        for (int i = 0; i < 100 && lignes() <= sound::LECTEURS_MAX; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(lignes(), sound::LECTEURS_MAX);
        EXPECT_EQ(vivants(), sound::LECTEURS_MAX);
        if (relais) {
            EXPECT_FALSE(relais->perdu());  // dropped by the helper, not sent back to us
        }
        EXPECT_EQ(lecteur.lecteurs(), avec_relais ? 0u : sound::LECTEURS_MAX);

        // Once they end and are collected, clicks play again.
        relacher();
        EXPECT_TRUE(attendre_que([&] {
            return relais ? enfants_de(relais->pid()).empty() : lecteur.lecteurs() == 0;
        }));
        lecteur.joue_son("erreur");
        EXPECT_TRUE(attendre_que([&] { return lignes() == sound::LECTEURS_MAX + 1; })) << journal();
        EXPECT_TRUE(attendre_que([&] { return vivants() == 0; }));
    }
}

}  // namespace
