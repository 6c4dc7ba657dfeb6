// Starting external programs: the signals the child starts with, its
// outputs and its input, and what cannot be started.
#include <gtest/gtest.h>

#include "disque.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "systeme/processus.hpp"

namespace {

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
    const test::DossierTemporaire dossier("entree");
    const std::string fichier = (dossier / "entree").string();
    systeme::Lancement entree;
    entree.entree = tube[0];
    pid = systeme::lancer({"sh", "-c", "cat > \"$0\"", fichier}, entree);
    close(tube[0]);
    ASSERT_TRUE(pid);
    const std::string ligne = "echo 'réveil'\n";
    EXPECT_EQ(write(tube[1], ligne.data(), ligne.size()), static_cast<ssize_t>(ligne.size()));
    close(tube[1]);
    statut = systeme::attendre(*pid);
    ASSERT_TRUE(statut);
    EXPECT_EQ(*statut, 0);
    EXPECT_EQ(test::lire(fichier), ligne);

    // Nothing to start.
    systeme::Resultat<pid_t> rien = systeme::lancer({});
    EXPECT_FALSE(rien);
    EXPECT_EQ(rien.raison(), std::strerror(EINVAL));
}

}  // namespace
