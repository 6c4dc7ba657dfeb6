// The system scheduler's tools, followed on timers: reading `atq` and
// `at -c`, the withdrawal with the real at/atq/atrm (the queue is left as
// it was found), and fakes for the failures and the time limit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "disque.hpp"
#include "environnement.hpp"
#include "fakes.hpp"
#include "systeme/processus.hpp"
#include "timekeeping/at.hpp"

namespace {

namespace fs = std::filesystem;
using timekeeping::JobAt;

std::string lire(const fs::path& p) { return test::lire(p, "<absent>"); }

void script(const fs::path& p, const std::string& corps) {
    std::ofstream(p, std::ios::binary) << "#!/bin/sh\n" << corps;
    fs::permissions(p, fs::perms::owner_all);
}

// Runs a program to its end; gives its standard output.
std::string sortie_de(const std::vector<std::string>& argv, const std::string& entree = "") {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return "<tube>";
    auto pid = systeme::lancer_relie(argv, in[0], out[1]);
    ::close(in[0]);
    ::close(out[1]);
    if (pid) static_cast<void>(::write(in[1], entree.data(), entree.size()));
    ::close(in[1]);
    std::string r;
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) r.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    if (pid) static_cast<void>(systeme::attendre(*pid));
    return r;
}

std::string moi() {
    const passwd* pw = ::getpwuid(::geteuid());
    return pw ? pw->pw_name : "";
}

// The outcome of one request, once it has ended: the reason of its
// failure, or nothing when it was done.
struct Fin {
    std::optional<std::optional<std::string>> valeur;
    timekeeping::FinAt rappel() {
        return [this](const systeme::Fait& e) { valeur = e ? std::nullopt : std::optional(e.raison()); };
    }
    bool encore() const { return !valeur; }
};

TEST(At, LireLaListeDAtq) {
    const std::string sortie =
        "12\tThu Dec 17 07:30:00 2026 a alice\n"
        "3\tFri Dec 18 19:05:00 2026 b bob\n"
        "4\tThu Dec 17 07:30:00 2026 = alice\n"
        "5\tjeu. 17 déc. 2026 07:30:00 CET a alice\n"  // another locale's date
        "pas un job\n"
        "x7\tThu Dec 17 07:30:00 2026 a alice\n"
        "8\tThu Dec 17 2026 a alice\n"  // no time
        "\n";
    const std::vector<JobAt> attendu{
        {12, "07:30", 'a', "alice"},
        {3, "19:05", 'b', "bob"},
        {4, "07:30", '=', "alice"},
        {5, "07:30", 'a', "alice"},
    };
    EXPECT_EQ(timekeeping::lire_atq(sortie), attendu);
    EXPECT_TRUE(timekeeping::lire_atq("").empty());
}

TEST(At, LesCommandesDUnJob) {
    const std::string entete =
        "#!/bin/sh\n# atrun uid=0 gid=0\numask 22\nHOME=/root; export HOME\n"
        "cd /tmp/a\\ b || {\n\t echo 'Execution directory inaccessible' >&2\n\t exit 1\n}\n";
    EXPECT_EQ(timekeeping::commandes_du_job(entete + "aplay '/x.wav'\n\n"), "aplay '/x.wav'\n\n");
    EXPECT_EQ(timekeeping::commandes_du_job("aplay '/x.wav'\n"), std::nullopt);
    EXPECT_TRUE(timekeeping::meme_ligne("aplay '/x.wav'\n\n", "aplay '/x.wav'\n"));
    EXPECT_FALSE(timekeeping::meme_ligne("aplay '/x.wav'\ntouch y\n", "aplay '/x.wav'\n"));
    EXPECT_FALSE(timekeeping::meme_ligne(" aplay '/x.wav'\n", "aplay '/x.wav'\n"));
    EXPECT_FALSE(timekeeping::meme_ligne("\n", "\n"));
}

class AtFaux : public ::testing::Test {
protected:
    void SetUp() override {
        environnement_.emplace();
        fs::create_directory(dossier_ / "bin");
        fs::create_directory(dossier_ / "outils");
        // Only the fakes and the few tools they use: never the real scheduler.
        for (const char* outil : {"cat", "sleep"})
            fs::create_symlink(fs::path("/bin") / outil, dossier_ / "outils" / outil);
        setenv("PATH", ((dossier_ / "bin").string() + ":" + (dossier_ / "outils").string()).c_str(), 1);
        setenv("VORNICELLE_TEST_LOG", journal().c_str(), 1);
    }
    void TearDown() override {
        environnement_.reset();
    }
    fs::path journal() const { return dossier_ / "journal.txt"; }
    // A fake tool that records its name and arguments, then runs `corps`.
    void faux(const std::string& nom, const std::string& corps) {
        script(dossier_ / "bin" / nom, "echo \"" + nom + " $*\" >> \"$VORNICELLE_TEST_LOG\"\n" + corps);
    }
    // An atq listing those jobs, and an `at -c` showing a job's commands.
    void file_d_attente(const std::string& lignes, const std::string& commandes) {
        faux("atq", "printf '" + lignes + "'\n");
        faux("at", "[ \"$1\" = -c ] || { cat >/dev/null; exit 0; }\n"
                   "printf '#!/bin/sh\\ncd /tmp || {\\n\\t echo x >&2\\n\\t exit 1\\n}\\n'\n"
                   "printf '%s\\n' \"" + commandes + "\"\n");
    }

    std::optional<test::EnvironnementSauve> environnement_;
    test::DossierTemporaire temporaire_{"atfaux"};
    const fs::path dossier_ = temporaire_.chemin();
    test::HorlogeFixe horloge_;
    test::PlanificateurVirtuel planificateur_{&horloge_};
    timekeeping::AtSysteme at_{planificateur_, horloge_};
};

const std::string LIGNE = "aplay '/d/alarme.wav'\n";

TEST_F(AtFaux, SeulsNosJobsDeCetteHeureSontExaminesEtRetires) {
    const std::string u = moi();
    file_d_attente("7\\tThu Dec 17 07:30:00 2026 a " + u + "\\n" +   // ours
                       "8\\tThu Dec 17 07:30:00 2026 a quelquun\\n" +  // someone else's
                       "9\\tThu Dec 17 07:30:00 2026 = " + u + "\\n" +  // running
                       "10\\tThu Dec 17 07:31:00 2026 a " + u + "\\n",   // another time
                   "aplay '/d/alarme.wav'");
    faux("atrm", "exit 0\n");
    Fin fin;
    at_.retirer("07:30", LIGNE, fin.rappel());
    ASSERT_TRUE(test::faire_tourner(planificateur_, [&] { return fin.encore(); }));
    EXPECT_EQ(*fin.valeur, std::nullopt);
    EXPECT_EQ(lire(journal()), "atq \nat -c 7\natrm 7\n");
}

TEST_F(AtFaux, UnAutreJobALaMemeHeureNEstPasTouche) {
    file_d_attente("7\\tThu Dec 17 07:30:00 2026 a " + moi() + "\\n", "aplay '/d/alarme.wav'; echo autre");
    faux("atrm", "exit 0\n");
    Fin fin;
    at_.retirer("07:30", LIGNE, fin.rappel());
    ASSERT_TRUE(test::faire_tourner(planificateur_, [&] { return fin.encore(); }));
    EXPECT_EQ(*fin.valeur, std::nullopt);
    EXPECT_EQ(lire(journal()), "atq \nat -c 7\n");
}

TEST_F(AtFaux, EchecsDuRetrait) {
    struct Cas {
        const char* quoi;
        std::function<void()> preparer;
        std::optional<std::string> erreur;
    };
    const std::string u = moi();
    const Cas cas[] = {
        {"atq introuvable", [] {}, "No such file or directory"},
        {"atq échoue", [&] { faux("atq", "exit 3\n"); }, "atq a échoué (code 3)"},
        {"atq tué", [&] { faux("atq", "kill -9 $$\n"); }, "atq a été interrompu (signal 9)"},
        {"atrm échoue",
         [&] {
             file_d_attente("7\\tThu Dec 17 07:30:00 2026 a " + u + "\\n", "aplay '/d/alarme.wav'");
             faux("atrm", "exit 1\n");
         },
         "atrm a échoué (code 1)"},
        {"atrm introuvable",
         [&] { file_d_attente("7\\tThu Dec 17 07:30:00 2026 a " + u + "\\n", "aplay '/d/alarme.wav'"); },
         "No such file or directory"},
        // A job gone between atq and at -c is simply not ours to withdraw.
        {"job parti", [&] {
             faux("atq", "printf '7\\tThu Dec 17 07:30:00 2026 a " + u + "\\n'\n");
             faux("at", "exit 1\n");
         },
         std::nullopt},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        for (const auto& e : fs::directory_iterator(dossier_ / "bin")) fs::remove(e.path());
        c.preparer();
        Fin fin;
        at_.retirer("07:30", LIGNE, fin.rappel());
        ASSERT_TRUE(test::faire_tourner(planificateur_, [&] { return fin.encore(); }));
        EXPECT_EQ(*fin.valeur, c.erreur);
        EXPECT_FALSE(at_.occupe());
    }
}

// The hand-over fails unless `at` ends with status 0: a refusal (a time it
// does not take, a user it does not allow) leaves no job.
TEST_F(AtFaux, RemiseSelonLeStatutDAt) {
    struct Cas {
        const char* corps;  // nullptr: no `at` at all
        std::optional<std::string> erreur;
    };
    const Cas cas[] = {
        {"cat >/dev/null; exit 0\n", std::nullopt},
        {"cat >/dev/null; exit 1\n", "at a échoué (code 1)"},
        {"kill -9 $$\n", "at a été interrompu (signal 9)"},
        {nullptr, "No such file or directory"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.corps ? c.corps : "(no at)");
        std::error_code ec;
        fs::remove(dossier_ / "bin" / "at", ec);
        if (c.corps) faux("at", c.corps);
        Fin fin;
        at_.remettre("07:30", LIGNE, fin.rappel());
        ASSERT_TRUE(test::faire_tourner(planificateur_, [&] { return fin.encore(); }));
        EXPECT_EQ(*fin.valeur, c.erreur);
    }
}

TEST_F(AtFaux, LesDemandesPassentUneAUneDansLOrdre) {
    // A slow `at`: the withdrawal asked for meanwhile waits for its end, so
    // that it finds the job just handed over.
    faux("at", "cat >/dev/null; sleep 0.3; echo fin-at >> \"$VORNICELLE_TEST_LOG\"\n");
    faux("atq", "exit 0\n");
    Fin remise, retrait;
    at_.remettre("07:30", LIGNE, remise.rappel());
    at_.retirer("07:30", LIGNE, retrait.rappel());
    EXPECT_TRUE(at_.occupe());
    ASSERT_TRUE(test::faire_tourner(planificateur_, [&] { return retrait.encore(); }));
    EXPECT_EQ(*remise.valeur, std::nullopt);
    EXPECT_EQ(*retrait.valeur, std::nullopt);
    EXPECT_EQ(lire(journal()), "at 07:30\nfin-at\natq \n");
}

TEST_F(AtFaux, AtTropLentEstArreteEtSignale) {
    // An `at` that hangs (a hung spool): past the limit it is killed, the
    // request fails, the next one runs, and the killed one is collected.
    faux("at", "echo $$ > \"" + (dossier_ / "pid").string() + "\"\nexec sleep 60\n");
    faux("atq", "exit 0\n");
    Fin remise, retrait;
    at_.remettre("07:30", LIGNE, remise.rappel());
    at_.retirer("07:30", LIGNE, retrait.rappel());
    int pas = 0;
    ASSERT_TRUE(test::faire_tourner(planificateur_, [&] {
        ++pas;
        return remise.encore();
    }, 1));
    // Measured on the (here virtual) clock: DELAI_MAX_MS, whatever the real time.
    EXPECT_GE(pas * 20, timekeeping::AtSysteme::DELAI_MAX_MS);
    EXPECT_LE(pas * 20, timekeeping::AtSysteme::DELAI_MAX_MS + 100);
    EXPECT_EQ(*remise.valeur, std::optional<std::string>("at n'a pas fini en 10 s"));
    ASSERT_TRUE(test::faire_tourner(planificateur_, [&] { return retrait.encore(); }));
    EXPECT_EQ(*retrait.valeur, std::nullopt);
    const pid_t pid = std::stoi(lire(dossier_ / "pid"));
    EXPECT_TRUE(test::faire_tourner(planificateur_, [&] { return ::kill(pid, 0) == 0; }, 5, 400))
        << "the killed `at` is still there (unreaped?)";
}

// The real tools. `atd` need not run: they queue, list and remove jobs
// all the same. Every job made here carries this process's mark in its
// command, and is removed again; no other job is touched.
class AtReel : public ::testing::Test {
protected:
    void SetUp() override {
        if (sortie_de({"sh", "-c", "command -v atq && command -v atrm && command -v at"}).empty())
            GTEST_SKIP() << "at, atq and atrm are not installed";
        avant_ = numeros();
    }
    void TearDown() override {
        if (IsSkipped()) return;
        std::vector<std::string> argv{"atrm"};
        for (const auto& [n, job] : nos_jobs()) argv.push_back(std::to_string(n));
        if (argv.size() > 1) sortie_de(argv);
        EXPECT_TRUE(nos_jobs().empty());
        std::set<long> apres = numeros();
        EXPECT_TRUE(std::includes(apres.begin(), apres.end(), avant_.begin(), avant_.end()))
            << "a job that was there before the test has gone";
    }
    static std::set<long> numeros() {
        std::set<long> r;
        for (const JobAt& j : timekeeping::lire_atq(sortie_de({"atq"}))) r.insert(j.numero);
        return r;
    }
    // The jobs made by this test, with their time and commands.
    std::map<long, std::string> nos_jobs() const {
        std::map<long, std::string> r;
        for (const JobAt& j : timekeeping::lire_atq(sortie_de({"atq"}))) {
            auto c = timekeeping::commandes_du_job(sortie_de({"at", "-c", std::to_string(j.numero)}));
            if (c && c->find(marque_) != std::string::npos) r[j.numero] = j.heure + " " + *c;
        }
        return r;
    }
    static std::string dans(int heures) {
        std::time_t t = std::time(nullptr) + heures * 3600;
        std::tm tm{};
        localtime_r(&t, &tm);
        char buf[8];
        std::strftime(buf, sizeof buf, "%H:%M", &tm);
        return buf;
    }
    std::set<long> avant_;
    const std::string marque_ = "/tmp/vornicelle-test-" + std::to_string(::getpid());
    test::HorlogeFixe horloge_;
    test::PlanificateurVirtuel planificateur_{&horloge_};
};

TEST_F(AtReel, RetraitDeNosJobsSeulement) {
    const std::string heure = dans(2), autre_heure = dans(3);
    const std::string ligne = timekeeping::ligne_aplay(marque_ + "/alarme.wav");
    const std::string autre_ligne = "aplay '" + marque_ + "-ailleurs/alarme.wav'\n";
    timekeeping::AtSysteme at(planificateur_, horloge_);
    Fin f1, f2;
    at.remettre(heure, ligne, f1.rappel());
    at.remettre(autre_heure, ligne, f2.rappel());
    ASSERT_TRUE(test::faire_tourner(planificateur_, [&] { return f2.encore(); }));
    // One handed over by an earlier run of the program, whose number this
    // run never knew; and a job of someone else's making at the same time,
    // whose environment even holds at's header end and our line.
    sortie_de({"at", heure}, ligne);
    setenv("VORNICELLE_PIEGE", ("\t exit 1\n}\n" + ligne).c_str(), 1);
    sortie_de({"at", heure}, autre_ligne);
    unsetenv("VORNICELLE_PIEGE");
    ASSERT_EQ(nos_jobs().size(), 4u);

    Fin retrait;
    at.retirer(heure, ligne, retrait.rappel());
    ASSERT_TRUE(test::faire_tourner(planificateur_, [&] { return retrait.encore(); }));
    EXPECT_EQ(*retrait.valeur, std::nullopt);
    std::vector<std::string> restent;
    for (const auto& [n, job] : nos_jobs()) restent.push_back(job);
    std::sort(restent.begin(), restent.end());
    std::vector<std::string> attendu{autre_heure + " " + ligne + "\n", heure + " " + autre_ligne + "\n"};
    std::sort(attendu.begin(), attendu.end());
    EXPECT_EQ(restent, attendu);

    // Nothing left of ours at that time: a second withdrawal finds nothing.
    Fin encore;
    at.retirer(heure, ligne, encore.rappel());
    ASSERT_TRUE(test::faire_tourner(planificateur_, [&] { return encore.encore(); }));
    EXPECT_EQ(*encore.valeur, std::nullopt);
    EXPECT_EQ(nos_jobs().size(), 2u);
}

}  // namespace
