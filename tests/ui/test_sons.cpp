// The sound effects: the player's argument vectors, the resource directory,
// how players are started and collected, and what happens without a player.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "app/clavier.hpp"
#include "app_fixture.hpp"
#include "sound/sons.hpp"
#include "system/processus.hpp"

namespace {

namespace fs = std::filesystem;
using test::AppTest;
using Argv = std::vector<std::string>;

TEST(ArgumentsPlay, LesTroisEffets) {
    const std::string f = "/opt/données/vornicelle.wav";
    EXPECT_EQ(son::arguments_play("clic", f), (Argv{"play", f, "trim", "0.0", "0.1"}));
    EXPECT_EQ(son::arguments_play("erreur", f), (Argv{"play", f, "trim", "0.1", "0.1"}));
    EXPECT_EQ(son::arguments_play("alarme", f), (Argv{"play", f, "trim", "0.3", "0.8"}));
    EXPECT_EQ(son::arguments_play("bip", f), std::nullopt);
    EXPECT_EQ(son::arguments_play("", f), std::nullopt);
}

TEST(ArgumentsPlay, SecondesLesPlusCourtesAvecUnPoint) {
    const std::pair<double, const char*> cas[] = {
        {0.0, "0.0"},     {0.2 - 0.1, "0.1"}, {1.1 - 0.3, "0.8"},   {3.0, "3.0"},
        {0.25, "0.25"},   {12.5, "12.5"},     {1e-5, "0.00001"},    {0.1 + 0.2, "0.30000000000000004"},
        {1e22, "10000000000000000000000.0"},
    };
    for (auto [v, attendu] : cas) EXPECT_EQ(son::texte_secondes(v), attendu) << v;
}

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
        for (std::size_t i = 0; i < noyau::boutons.size(); ++i)
            if (noyau::boutons[i] == texte) return cellule(8 + static_cast<int>(i / 4), static_cast<int>(i % 4));
        return "";
    }
};

TEST_F(SonsTest, CheminDesRessourcesDansLeDossierCourant) {
    // The test program is not installed: the working directory, absolute.
    const fs::path ici = fs::canonical(dossier_);
    EXPECT_EQ(son::resource_path("vornicelle.wav"), (ici / "vornicelle.wav").string());
    EXPECT_EQ(son::resource_path("alarme.wav"), (ici / "alarme.wav").string());
    // Decided afresh at every call.
    fs::create_directory(dossier_ / "ailleurs");
    fs::current_path(dossier_ / "ailleurs");
    EXPECT_EQ(son::resource_path("vornicelle.wav"), (ici / "ailleurs" / "vornicelle.wav").string());
    fs::current_path("/");
    EXPECT_EQ(son::resource_path("alarme.wav"), "/alarme.wav");
    fs::current_path(dossier_);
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
        EXPECT_EQ(enfants_->recolter(), 0u);  // nothing was started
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
    constexpr std::size_t CLICS = 60;
    for (std::size_t i = 0; i < CLICS; ++i) cliquer();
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
    EXPECT_EQ(enfants_->recolter(), 0u);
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
    EXPECT_EQ(enfants_->recolter(), 0u);
    // Its exit status is still there for its owner.
    auto statut = systeme::attendre(*autre);
    ASSERT_TRUE(statut);
    EXPECT_TRUE(WIFEXITED(*statut));
    EXPECT_EQ(WEXITSTATUS(*statut), 7);
}

TEST(Lancer, SignauxParDefautDansLEnfant) {
    // Tcl ignores SIGPIPE; a blocked signal must not stay blocked either.
    struct sigaction ignore {}, ancienne {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &ancienne);
    sigset_t term, ancien_masque;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_BLOCK, &term, &ancien_masque);

    const std::pair<const char*, int> cas[] = {{"kill -PIPE $$; exit 3", SIGPIPE}, {"kill -TERM $$; exit 3", SIGTERM}};
    for (auto [script, signal] : cas) {
        SCOPED_TRACE(script);
        auto pid = systeme::lancer({"sh", "-c", script});
        ASSERT_TRUE(pid);
        auto statut = systeme::attendre(*pid);
        ASSERT_TRUE(statut);
        ASSERT_TRUE(WIFSIGNALED(*statut)) << "sortie " << WEXITSTATUS(*statut);
        EXPECT_EQ(WTERMSIG(*statut), signal);
    }
    sigprocmask(SIG_SETMASK, &ancien_masque, nullptr);
    sigaction(SIGPIPE, &ancienne, nullptr);
}

TEST(Lancer, SortiesNullesEtEntree) {
    // Both outputs go to /dev/null, not to ours.
    systeme::Lancement nulles;
    nulles.sorties_nulles = true;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    auto pid = systeme::lancer({"sh", "-c", "echo sortie; echo erreur >&2"}, nulles);
    systeme::Resultat<int> statut = pid ? systeme::attendre(*pid) : systeme::Echec{pid.raison()};
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(statut);
    EXPECT_EQ(*statut, 0);

    // A given descriptor becomes the child's standard input.
    // Close-on-exec, or the child would hold the write end and never see
    // the end of its input.
    int tube[2];
    ASSERT_EQ(pipe2(tube, O_CLOEXEC), 0);
    char modele[] = "/tmp/vornicelle-entree-XXXXXX";
    int fd = mkstemp(modele);
    ASSERT_GE(fd, 0);
    close(fd);
    systeme::Lancement entree;
    entree.entree = tube[0];
    pid = systeme::lancer({"sh", "-c", "cat > \"$0\"", modele}, entree);
    close(tube[0]);
    ASSERT_TRUE(pid);
    const std::string ligne = "echo 'réveil'\n";
    EXPECT_EQ(write(tube[1], ligne.data(), ligne.size()), static_cast<ssize_t>(ligne.size()));
    close(tube[1]);
    statut = systeme::attendre(*pid);
    ASSERT_TRUE(statut);
    EXPECT_EQ(*statut, 0);
    std::ifstream in(modele);
    std::string lu((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(lu, ligne);
    unlink(modele);

    // Nothing to start.
    systeme::Resultat<pid_t> rien = systeme::lancer({});
    EXPECT_FALSE(rien);
    EXPECT_EQ(rien.raison(), std::strerror(EINVAL));
}

}  // namespace
