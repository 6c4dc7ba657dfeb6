// The sound effects in the window: the resource directory, how players are
// started and collected, and what happens without a player. Their argument
// vectors: tests/sound/test_sons.cpp.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "app/clavier.hpp"
#include "app_fixture.hpp"
#include "sound/sons.hpp"
#include "systeme/processus.hpp"

namespace {

namespace fs = std::filesystem;
using test::AppTest;
using Argv = std::vector<std::string>;

using test::etats_enfants;
std::size_t compter(const std::vector<char>& v, char c) {
    return static_cast<std::size_t>(std::count(v.begin(), v.end(), c));
}

// Waits until every child of ours has ended (is a zombie or gone).
void attendre_fin_des_enfants() {
    if (!test::enfants_tous_finis()) ADD_FAILURE() << "des enfants tournent encore";
}

class SonsTest : public AppTest {
protected:
    std::string son(const char* debut, const char* duree) {
        return (fs::canonical(dossier_) / "vornicelle.wav").string() + " trim " + debut + " " + duree;
    }
    std::string touche_pave(std::string_view texte) {
        for (std::size_t i = 0; i < core::boutons.size(); ++i)
            if (core::boutons[i] == texte) return cellule(8 + static_cast<int>(i / 4), static_cast<int>(i % 4));
        return "";
    }
};

TEST_F(SonsTest, CheminDesRessourcesDansLeDossierCourant) {
    // The test program is not installed: the working directory, absolute.
    const fs::path ici = fs::current_path();
    EXPECT_EQ(sound::resource_path("vornicelle.wav"), (ici / "vornicelle.wav").string());
    EXPECT_EQ(sound::resource_path("alarme.wav"), (ici / "alarme.wav").string());
    EXPECT_EQ(sound::Ressources().chemin("alarme.wav"), (ici / "alarme.wav").string());
    // With both folders given: the working directory while the installed
    // folder lacks vornicelle.wav, that folder once it holds it, decided
    // afresh at every call; "/" is never doubled.
    const fs::path installe = fs::canonical(dossier_) / "share" / "vornicelle";
    const fs::path ailleurs = dossier_ / "ailleurs";
    fs::create_directories(installe);
    EXPECT_EQ(sound::resource_path("vornicelle.wav", installe, ailleurs), (ailleurs / "vornicelle.wav").string());
    EXPECT_EQ(sound::resource_path("alarme.wav", installe, "/"), "/alarme.wav");
    EXPECT_EQ(sound::resource_path("alarme.wav", "", "/"), "/alarme.wav");
    std::ofstream(installe / "vornicelle.wav") << "RIFF";
    EXPECT_EQ(sound::resource_path("alarme.wav", installe, "/"), (installe / "alarme.wav").string());
    EXPECT_EQ(sound::resource_path("alarme.wav", installe / "." / ".." / "vornicelle", "/"),
              (installe / "alarme.wav").string());
    fs::remove(installe / "vornicelle.wav");
    EXPECT_EQ(sound::resource_path("alarme.wav", installe, ailleurs), (ailleurs / "alarme.wav").string());
    // A given data folder, as it stands.
    EXPECT_EQ(sound::Ressources("/opt/données").chemin("alarme.wav"), "/opt/données/alarme.wav");
    EXPECT_EQ(sound::Ressources("/").chemin("alarme.wav"), "/alarme.wav");
}

TEST_F(SonsTest, JoueSonLanceLeLecteur) {
    sons_->joue_son("alarme");
    sons_->joue_son("erreur");
    sons_->joue_son("inconnu");
    auto lignes = attendre_journal(2);
    std::sort(lignes.begin(), lignes.end());  // two players: either may write first
    EXPECT_EQ(lignes, (Argv{son("0.1", "0.1"), son("0.3", "0.8")}));
}

TEST_F(SonsTest, TroisClicsRapidesTroisLecteurs) {
    demarrer();
    vider_journal();
    const std::string sept = touche_pave("7");
    for (int i = 0; i < 3; ++i) tcl({"event", "generate", sept, "<ButtonPress-1>", "-x", 30, "-y", 20});
    update();
    EXPECT_EQ(texte(), "777");
    EXPECT_EQ(attendre_journal(3), Argv(3, son("0.0", "0.1")));
}

TEST_F(SonsTest, LecteurImpossibleALancerLActionContinue) {
    // An empty folder, and one whose `play` is not executable.
    fs::create_directory(dossier_ / "vide");
    fs::create_directory(dossier_ / "muet");
    { std::ofstream(dossier_ / "muet" / "play") << "#!/bin/sh\necho \"$*\" >> \"$VORNICELLE_TEST_LOG\"\n"; }
    fs::permissions(dossier_ / "muet" / "play", fs::perms::owner_read | fs::perms::owner_write);
    const std::pair<const char*, int> cas[] = {{"vide", ENOENT}, {"muet", EACCES}};

    demarrer();
    for (auto [dossier, erreur] : cas) {
        SCOPED_TRACE(dossier);
        setenv("PATH", (dossier_ / dossier).c_str(), 1);
        systeme::Resultat<pid_t> pid = systeme::lancer({"play", "x.wav"});
        EXPECT_FALSE(pid);
        EXPECT_EQ(pid.raison(), std::strerror(erreur));

        calculatrice().reinitialiser();
        for (const char* t : {"7", "+", "5", "="}) clic(touche_pave(t));
        EXPECT_EQ(texte(), "12");
        for (const char* t : {"/", "0", "="}) clic(touche_pave(t));
        EXPECT_EQ(texte(), "E : Division par 0");
        tcl({"focus", "-force", "."});
        ecran().remplacer("2*3");
        touche("Return");
        EXPECT_EQ(texte(), "6");
        EXPECT_EQ(sons_->lecteurs(), 0u);  // nothing was started
    }
    EXPECT_TRUE(attendre_journal(0).empty());
}

TEST_F(SonsTest, PasDeZombieApresDeNombreuxClics) {
    demarrer();
    vider_journal();
    const std::string sept = touche_pave("7");
    auto cliquer = [&] {
        tcl({"event", "generate", sept, "<ButtonPress-1>", "-x", 30, "-y", 20});
        tcl({"event", "generate", sept, "<ButtonRelease-1>", "-x", 30, "-y", 20});
        update();
    };
    // In bursts below the cap on running players, so that every click plays.
    constexpr std::size_t CLICS = 60, RAFALE = sound::LECTEURS_MAX - 1;
    for (std::size_t i = 0; i < CLICS; ++i) {
        cliquer();
        if ((i + 1) % RAFALE == 0) attendre_fin_des_enfants();
    }
    EXPECT_EQ(texte().size(), CLICS);
    EXPECT_EQ(attendre_journal(CLICS).size(), CLICS);
    attendre_fin_des_enfants();
    EXPECT_GE(compter(etats_enfants(), 'Z'), 1u);

    // The next start collects every player that has ended...
    cliquer();
    attendre_journal(CLICS + 1);
    attendre_fin_des_enfants();
    EXPECT_EQ(compter(etats_enfants(), 'Z'), 1u);
    // ...and the timer, pending while any is outstanding, the last one.
    EXPECT_EQ(planificateur_->en_attente(systeme::DELAI_RECOLTE_MS), 1u);
    planificateur_->avancer(systeme::DELAI_RECOLTE_MS);
    EXPECT_EQ(compter(etats_enfants(), 'Z'), 0u);
    EXPECT_EQ(sons_->lecteurs(), 0u);
    // With nothing outstanding the timer stops.
    EXPECT_EQ(planificateur_->en_attente(systeme::DELAI_RECOLTE_MS), 0u);
}

TEST_F(SonsTest, SeulsNosLecteursSontRecoltes) {
    // Another child, waited for by whoever started it (as `at` is).
    auto autre = systeme::lancer({"sh", "-c", "exit 7"});
    ASSERT_TRUE(autre);
    for (int i = 0; i < 5; ++i) sons_->joue_son("clic");
    attendre_journal(5);
    attendre_fin_des_enfants();
    planificateur_->avancer(systeme::DELAI_RECOLTE_MS);
    EXPECT_EQ(sons_->lecteurs(), 0u);
    // Its exit status is still there for its owner.
    auto statut = systeme::attendre(*autre);
    ASSERT_TRUE(statut);
    EXPECT_TRUE(WIFEXITED(*statut));
    EXPECT_EQ(WEXITSTATUS(*statut), 7);
}

}  // namespace
