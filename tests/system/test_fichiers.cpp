// The small-file helpers shared by the countdown and the alarm: reading a
// regular file whole, and replacing a file's content whole, with the two
// ways of treating what already stands at the path.
#include <gtest/gtest.h>

#include "disque.hpp"
#include "environnement.hpp"
#include "resultat.hpp"
#include "utilisateur.hpp"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "system/fichiers.hpp"

namespace {

namespace fs = std::filesystem;
using systeme::Existant;

std::string lire(const fs::path& p) { return test::lire(p, "<absent>"); }

void ecrire(const fs::path& p, std::string_view contenu) { std::ofstream(p, std::ios::binary) << contenu; }

using test::en_utilisateur_ordinaire;

// The call's result in a child run as an ordinary user: 0 for success, 1
// for "Permission denied", 2 for any other reason.
int remplacer_en_utilisateur(const fs::path& p, Existant existant) {
    return en_utilisateur_ordinaire([&] {
        systeme::Fait e = systeme::remplacer_fichier(p.string(), "neuf", existant);
        return e ? 0 : e.raison() == "Permission denied" ? 1 : 2;
    });
}

class Fichiers : public ::testing::Test {
protected:
    void SetUp() override { fs::permissions(dossier_, fs::perms::all); }
    // A sub-folder that anyone may enter and write.
    fs::path sous_dossier(const char* nom) {
        fs::path d = dossier_ / nom;
        fs::create_directory(d);
        fs::permissions(d, fs::perms::all);
        return d;
    }
    static std::ptrdiff_t entrees(const fs::path& d) { return std::distance(fs::directory_iterator(d), {}); }

    test::DossierTemporaire temporaire_{"fichiers"};
    const fs::path dossier_ = temporaire_.chemin();
};

TEST_F(Fichiers, LireToutLeFichierOuRien) {
    struct Cas {
        std::string contenu;
        std::size_t taille_max;
        bool lu;
    };
    const Cas cas[] = {
        {"", 10, true},
        {"1,7,30\n", 7, true},  // exactly the limit
        {"1,7,30\n", 6, false},
        {std::string(10000, 'x') + "fin", 20000, true},  // past one read's buffer
        {std::string(10000, 'x'), 9999, false},
    };
    const fs::path p = dossier_ / "f";
    for (const auto& c : cas) {
        SCOPED_TRACE(c.contenu.size());
        ecrire(p, c.contenu);
        EXPECT_EQ(systeme::lire_fichier(p.string(), c.taille_max),
                  c.lu ? std::optional<std::string>(c.contenu) : std::nullopt);
    }
    EXPECT_EQ(systeme::lire_fichier(p.string()), std::string(10000, 'x'));  // no limit by default

    // Missing, a folder, or a named pipe nobody writes to (read without waiting).
    EXPECT_EQ(systeme::lire_fichier((dossier_ / "absent").string()), std::nullopt);
    EXPECT_EQ(systeme::lire_fichier(dossier_.string()), std::nullopt);
    ASSERT_EQ(mkfifo((dossier_ / "tube").c_str(), 0600), 0);
    EXPECT_EQ(systeme::lire_fichier((dossier_ / "tube").string()), std::nullopt);
}

TEST_F(Fichiers, NotreLienEstSuiviEtResteUnLien) {
    // Through a chain of two links, relative then absolute, in both modes.
    const fs::path ailleurs = sous_dossier("ailleurs");
    ecrire(ailleurs / "cible", "ancien");
    fs::create_symlink(ailleurs / "cible", dossier_ / "relais");
    fs::create_symlink("relais", dossier_ / "lien");
    for (Existant existant : {Existant::respecte, Existant::remplace}) {
        const std::string texte = existant == Existant::respecte ? "respecte" : "remplace";
        EXPECT_TRUE(test::fait(systeme::remplacer_fichier((dossier_ / "lien").string(), texte, existant)));
        EXPECT_TRUE(fs::is_symlink(dossier_ / "lien"));
        EXPECT_TRUE(fs::is_symlink(dossier_ / "relais"));
        EXPECT_EQ(lire(ailleurs / "cible"), texte);
        EXPECT_EQ(entrees(dossier_), 3);
        EXPECT_EQ(entrees(ailleurs), 1);
        // Read back through the same links.
        EXPECT_EQ(systeme::lire_fichier((dossier_ / "lien").string()), texte);
    }
    // A link to nowhere yet: the file is made where it points.
    fs::create_symlink("nouveau", dossier_ / "pendant");
    EXPECT_TRUE(test::fait(systeme::remplacer_fichier((dossier_ / "pendant").string(), "1,7,30")));
    EXPECT_TRUE(fs::is_symlink(dossier_ / "pendant"));
    EXPECT_EQ(lire(dossier_ / "nouveau"), "1,7,30");
    // A loop of links is no file, and reads as none.
    fs::create_symlink("boucle", dossier_ / "boucle");
    EXPECT_EQ(systeme::remplacer_fichier((dossier_ / "boucle").string(), "x").raison(),
              std::strerror(ELOOP));
    EXPECT_EQ(systeme::lire_fichier((dossier_ / "boucle").string()), std::nullopt);
}

// As root, in a sticky folder anyone may write (like /tmp): a link that
// another user planted is never written through, whatever it points to.
TEST_F(Fichiers, LienDUnAutreUtilisateurRefuse) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give the link to another user";
    const fs::path partage = sous_dossier("partage");
    fs::permissions(partage, fs::perms::all | fs::perms::sticky_bit);
    const fs::path secret = dossier_ / "secret";
    ecrire(secret, "à root");
    fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path lien = partage / "vornicelle_reveil.txt";
    fs::create_symlink(secret, lien);
    ASSERT_EQ(::lchown(lien.c_str(), 65534, 65534), 0);
    // Also when our own link leads to theirs.
    fs::create_symlink(lien, partage / "le_mien");
    for (const fs::path& p : {lien, partage / "le_mien"}) {
        for (Existant existant : {Existant::respecte, Existant::remplace}) {
            EXPECT_EQ(systeme::remplacer_fichier(p.string(), "1,6,45", existant).raison(),
                      "Permission denied");
            EXPECT_EQ(lire(secret), "à root");
            EXPECT_TRUE(fs::is_symlink(lien));
            EXPECT_EQ(entrees(partage), 2);
        }
    }
}

// The same link is not read through either: the file reads as missing,
// with one line on standard error; our own link beside it is read.
TEST_F(Fichiers, LienDUnAutreUtilisateurNonLu) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give the link to another user";
    const fs::path partage = sous_dossier("partage");
    fs::permissions(partage, fs::perms::all | fs::perms::sticky_bit);
    const fs::path planque = dossier_ / "planque";
    ecrire(planque, "1,6,45");
    const fs::path lien = partage / "vornicelle_reveil.txt";
    fs::create_symlink(planque, lien);
    ASSERT_EQ(::lchown(lien.c_str(), 65534, 65534), 0);
    fs::create_symlink(lien, partage / "le_mien");     // ours, leading to theirs
    fs::create_symlink(planque, partage / "direct");  // ours, straight to the file
    for (const fs::path& p : {lien, partage / "le_mien"}) {
        SCOPED_TRACE(p.filename().string());
        testing::internal::CaptureStderr();
        EXPECT_EQ(systeme::lire_fichier(p.string()), std::nullopt);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "vornicelle : Fichier d'état ignoré : " + p.string() + " (lien d'un autre utilisateur, non suivi)\n");
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(systeme::lire_fichier((partage / "direct").string()), "1,6,45");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(Fichiers, FichierEnLectureSeuleGardeMemePourRoot) {
    const fs::path p = dossier_ / "minuteur.cfg";
    for (Existant existant : {Existant::respecte, Existant::remplace}) {
        ecrire(p, "42");
        fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        EXPECT_EQ(systeme::remplacer_fichier(p.string(), "90", existant).raison(),
                  "Permission denied");
        EXPECT_EQ(lire(p), "42");
        EXPECT_EQ(entrees(dossier_), 1);
        fs::remove(p);
    }
}

TEST_F(Fichiers, TemporairesAbandonnesRetires) {
    // A pid whose process is surely gone: a child of ours, collected.
    pid_t mort = fork();
    if (mort == 0) _exit(0);
    ASSERT_GT(mort, 0);
    waitpid(mort, nullptr, 0);
    const std::string m = std::to_string(mort), vivant = std::to_string(::getpid());
    const std::vector<std::pair<std::string, bool>> fichiers{
        {".f." + m + ".3", false},        // left by a crash: removed
        {".f." + m + ".12", false},
        {".f." + vivant + ".4", true},    // its process lives (a save under way)
        {".f.abc.1", true},               // not one of ours
        {".f." + m + ".1.bak", true},
        {".g." + m + ".1", true},         // another file's
        {"f." + m + ".1", true},
    };
    for (const auto& [nom, reste] : fichiers) ecrire(dossier_ / nom, "x");
    fs::create_directory(dossier_ / (".f." + m + ".9"));  // a folder is left alone
    if (::geteuid() == 0) {
        ecrire(dossier_ / (".f." + m + ".7"), "x");  // someone else's
        ASSERT_EQ(::chown((dossier_ / (".f." + m + ".7")).c_str(), 65534, 65534), 0);
    }
    EXPECT_TRUE(test::fait(systeme::remplacer_fichier((dossier_ / "f").string(), "neuf", Existant::remplace)));
    EXPECT_EQ(lire(dossier_ / "f"), "neuf");
    for (const auto& [nom, reste] : fichiers) EXPECT_EQ(fs::exists(dossier_ / nom), reste) << nom;
    EXPECT_TRUE(fs::is_directory(dossier_ / (".f." + m + ".9")));
    if (::geteuid() == 0) {
        EXPECT_TRUE(fs::exists(dossier_ / (".f." + m + ".7")));
    }
}

TEST_F(Fichiers, DroitsDuFichierGardesOuNon) {
    const mode_t ancien_masque = ::umask(022);
    const fs::path p = dossier_ / "f";
    constexpr auto mode = fs::perms::owner_read | fs::perms::owner_write;
    for (Existant existant : {Existant::respecte, Existant::remplace}) {
        SCOPED_TRACE(existant == Existant::respecte ? "respecte" : "remplace");
        ecrire(p, "un contenu plus long que le nouveau");
        fs::permissions(p, mode);
        EXPECT_TRUE(test::fait(systeme::remplacer_fichier(p.string(), "neuf", existant)));
        EXPECT_EQ(lire(p), "neuf");
        EXPECT_EQ(fs::status(p).permissions() & fs::perms::all,
                  existant == Existant::respecte ? mode : mode | fs::perms::group_read | fs::perms::others_read);
        EXPECT_EQ(entrees(dossier_), 1);
    }
    ::umask(ancien_masque);
}

TEST_F(Fichiers, PermissionsSelonLeMode) {
    // A file we may not write, in a folder we may: left alone and reported,
    // in either mode. Its group may write it, so it is not a read-only file;
    // its owner may not, and neither may others: whoever runs the writer
    // (its owner, or nobody when the tests run as root) is refused.
    const fs::path ouvert = sous_dossier("ouvert");
    ecrire(ouvert / "f", "ancien");
    fs::permissions(ouvert / "f", fs::perms::owner_read | fs::perms::group_read | fs::perms::group_write);
    EXPECT_EQ(remplacer_en_utilisateur(ouvert / "f", Existant::respecte), 1);
    EXPECT_EQ(lire(ouvert / "f"), "ancien");
    EXPECT_EQ(remplacer_en_utilisateur(ouvert / "f", Existant::remplace), 1);
    EXPECT_EQ(lire(ouvert / "f"), "ancien");

    // A file we may write, in a folder we may not: written in place, or
    // left alone and reported.
    const fs::path ferme = sous_dossier("ferme");
    ecrire(ferme / "f", "ancien");
    fs::permissions(ferme / "f", fs::perms::all);
    fs::permissions(ferme, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_EQ(remplacer_en_utilisateur(ferme / "f", Existant::remplace), 1);
    EXPECT_EQ(lire(ferme / "f"), "ancien");
    EXPECT_EQ(remplacer_en_utilisateur(ferme / "f", Existant::respecte), 0);
    EXPECT_EQ(lire(ferme / "f"), "neuf");
    EXPECT_EQ(entrees(ouvert), 1);
    EXPECT_EQ(entrees(ferme), 1);
}

TEST_F(Fichiers, EchecDuRenommageNeLaisseRien) {
    // A folder at the file's place: the fresh file cannot be renamed over it.
    fs::create_directory(dossier_ / "f");
    for (Existant existant : {Existant::respecte, Existant::remplace}) {
        EXPECT_EQ(systeme::remplacer_fichier((dossier_ / "f").string(), "neuf", existant).raison(),
                  "Is a directory");
        EXPECT_EQ(entrees(dossier_), 1);
        EXPECT_TRUE(fs::is_directory(dossier_ / "f"));
    }
}

}  // namespace
