// The small-file helpers shared by the countdown and the alarm: reading a
// regular file whole, and replacing a file's content whole, with the two
// ways of treating what already stands at the path.
#include <gtest/gtest.h>

#include "disque.hpp"
#include "environnement.hpp"
#include "resultat.hpp"
#include "utilisateur.hpp"

#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <set>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "systeme/fichiers.hpp"

namespace {

namespace fs = std::filesystem;
using systeme::Dossiers;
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
    EXPECT_EQ(systeme::lire_fichier(p.string()), std::string(10000, 'x'));  // within the state files' limit by default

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
    EXPECT_EQ(lire(ferme / "f"), "neuf  ");  // never shortened: blanks to the old length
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

// What stands at `p`, the link itself when it is one.
std::string sorte(const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return "rien";
    if (S_ISLNK(st.st_mode)) return "lien";
    if (S_ISREG(st.st_mode)) return "fichier";
    if (S_ISDIR(st.st_mode)) return "dossier";
    if (S_ISFIFO(st.st_mode)) return "tube";
    if (S_ISCHR(st.st_mode)) return "caractères";
    if (S_ISSOCK(st.st_mode)) return "socket";
    return "autre";
}

// A socket bound at `p`, closed at once: its entry stays.
bool socket_en(const fs::path& p) {
    int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    if (s < 0 || p.string().size() >= sizeof a.sun_path) return false;
    std::strcpy(a.sun_path, p.c_str());
    bool fait = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return fait;
}

// Our own link at "etat" to each kind of thing: only a plain file (or
// nothing yet) is written through it; anything else is left exactly as it
// is, refused with one line on standard error, and reads as no file.
TEST_F(Fichiers, SeulUnFichierOrdinaireEstRemplace) {
    struct Cas {
        const char* nom;
        std::function<bool(const fs::path&)> faire;  // makes the target, false when it cannot be made
        bool racine;                                  // root only (mknod)
        std::string raison;                           // "" when the save is done
        const char* sorte_apres;                      // of the target, after the save
    };
    const std::string pas_ordinaire = "pas un fichier ordinaire";
    const Cas cas[] = {
        {"fichier", [](const fs::path& c) { return static_cast<bool>(std::ofstream(c) << "0,7,0"); }, false, "",
         "fichier"},
        {"pendant", [](const fs::path&) { return true; }, false, "", "fichier"},
        {"tube", [](const fs::path& c) { return ::mkfifo(c.c_str(), 0600) == 0; }, false, pas_ordinaire, "tube"},
        {"dossier", [](const fs::path& c) { return fs::create_directory(c); }, false, "Is a directory", "dossier"},
        {"socket", socket_en, false, pas_ordinaire, "socket"},
        // A copy of /dev/null, as a user may point a state file at it.
        {"périphérique", [](const fs::path& c) { return ::mknod(c.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
         true, pas_ordinaire, "caractères"},
    };
    for (const Cas& c : cas) {
        if (c.racine && ::geteuid() != 0) continue;
        for (Existant existant : {Existant::respecte, Existant::remplace}) {
            SCOPED_TRACE(std::string(c.nom) + (existant == Existant::respecte ? " respecte" : " remplace"));
            const fs::path ailleurs = dossier_ / "ailleurs";
            fs::create_directory(ailleurs);
            const fs::path cible = ailleurs / "cible";
            ASSERT_TRUE(c.faire(cible));
            fs::create_symlink(cible, dossier_ / "etat");
            for (const fs::path& p : {dossier_ / "etat", cible}) {  // through our link, and straight
                testing::internal::CaptureStderr();
                systeme::Fait fait = systeme::remplacer_fichier(p.string(), "1,7,30", existant);
                const std::string err = testing::internal::GetCapturedStderr();
                EXPECT_EQ(fait.raison(), c.raison);
                EXPECT_EQ(sorte(cible), c.sorte_apres);
                EXPECT_EQ(sorte(dossier_ / "etat"), "lien");
                if (c.raison.empty()) {
                    EXPECT_EQ(err, "");
                    EXPECT_EQ(lire(cible), "1,7,30");
                    EXPECT_EQ(systeme::lire_fichier(p.string()), "1,7,30");
                } else {
                    EXPECT_EQ(err, "vornicelle : Fichier d'état non remplacé : " + p.string() +
                                       " (pas un fichier ordinaire)\n");
                    testing::internal::CaptureStderr();
                    EXPECT_EQ(systeme::lire_fichier(p.string()), std::nullopt);
                    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
                }
                EXPECT_EQ(entrees(ailleurs), 1);  // no fresh file left
            }
            fs::remove_all(ailleurs);
            fs::remove(dossier_ / "etat");
        }
    }
    // A link to nowhere, through a plain file where a folder should be.
    std::ofstream(dossier_ / "plat") << "x";
    fs::create_symlink("plat/etat", dossier_ / "etat");
    EXPECT_EQ(systeme::remplacer_fichier((dossier_ / "etat").string(), "1,7,30").raison(), "Not a directory");
    EXPECT_EQ(lire(dossier_ / "plat"), "x");
}

// As root, another user's link at any step from the starting folder down
// (a sticky folder anyone may write, as /tmp): nothing beyond it is read,
// made or written, even when our own link leads to it.
TEST_F(Fichiers, LienDUnAutreAChaqueEtapeDuChemin) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give the link to another user";
    const fs::path partage = sous_dossier("partage");
    fs::permissions(partage, fs::perms::all | fs::perms::sticky_bit);
    const fs::path vrai = dossier_ / "vrai";  // what their links lead to: a/b/etat, ready to be read
    for (const char* etape : {"a", "a/b", "a/b/etat"}) {
        SCOPED_TRACE(etape);
        fs::remove_all(vrai);
        for (const auto& e : fs::directory_iterator(partage)) fs::remove_all(e.path());
        fs::create_directories(vrai / "a/b");
        ecrire(vrai / "a/b/etat", "1,6,45");
        if (fs::path(etape).has_parent_path()) fs::create_directories(partage / fs::path(etape).parent_path());
        fs::create_symlink(vrai / etape, partage / etape);
        ASSERT_EQ(::lchown((partage / etape).c_str(), 65534, 65534), 0);
        fs::create_symlink(partage / "a", dossier_ / "le_mien");
        for (const systeme::Emplacement& lieu :
             {systeme::Emplacement{partage.string(), "a/b/etat"},
              systeme::Emplacement{dossier_.string(), "le_mien/b/etat"}}) {
            testing::internal::CaptureStderr();
            EXPECT_EQ(systeme::lire_fichier(lieu), std::nullopt);
            EXPECT_EQ(testing::internal::GetCapturedStderr(),
                      "vornicelle : Fichier d'état ignoré : " + lieu.texte() +
                          " (lien d'un autre utilisateur, non suivi)\n");
            for (Existant existant : {Existant::respecte, Existant::remplace})
                EXPECT_EQ(systeme::remplacer_fichier(lieu, "0,1,2", existant, Dossiers::crees).raison(),
                          "Permission denied");
            EXPECT_EQ(lire(vrai / "a/b/etat"), "1,6,45");
            EXPECT_EQ(entrees(vrai / "a/b"), 1);
        }
        // Their folder beyond the link stays empty of ours too.
        fs::remove(vrai / "a/b/etat");
        EXPECT_EQ(systeme::remplacer_fichier({partage.string(), "a/b/etat"}, "0,1,2", Existant::remplace,
                                             Dossiers::crees)
                      .raison(),
                  "Permission denied");
        EXPECT_EQ(entrees(vrai / "a/b"), 0);
        fs::remove(dossier_ / "le_mien");
    }
}

// Another user's plain file is neither read nor replaced; root's is read
// by anyone.
TEST_F(Fichiers, FichierDUnAutreUtilisateur) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give the file to another user";
    const fs::path partage = sous_dossier("partage");
    fs::permissions(partage, fs::perms::all | fs::perms::sticky_bit);
    const fs::path p = partage / "vornicelle_reveil.txt";
    ecrire(p, "1,16,56");
    fs::permissions(p, fs::perms::all);
    ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(systeme::lire_fichier(p.string()), std::nullopt);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vornicelle : Fichier d'état ignoré : " + p.string() + " (fichier d'un autre utilisateur, non lu)\n");
    for (Existant existant : {Existant::respecte, Existant::remplace})
        EXPECT_EQ(systeme::remplacer_fichier(p.string(), "0,7,0", existant).raison(), "Permission denied");
    EXPECT_EQ(lire(p), "1,16,56");
    EXPECT_EQ(entrees(partage), 1);

    ASSERT_EQ(::chown(p.c_str(), 0, 0), 0);
    EXPECT_EQ(en_utilisateur_ordinaire([&] { return systeme::lire_fichier(p.string()) == "1,16,56" ? 0 : 1; }), 0);
}

// A file longer than a state may be is not read at all (a huge sparse file
// costs nothing), with one line; exactly the limit is read.
TEST_F(Fichiers, FichierTropLongPrisPourAbsent) {
    const fs::path p = dossier_ / "etat";
    {
        std::ofstream(p) << "1,7,30";
    }
    fs::resize_file(p, 100 << 20);
    testing::internal::CaptureStderr();
    EXPECT_EQ(systeme::lire_fichier(p.string()), std::nullopt);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vornicelle : Fichier d'état ignoré : " + p.string() + " (plus de 65536 octets, non lu)\n");
    const std::string juste(systeme::TAILLE_ETAT_MAX, ' ');
    ecrire(p, juste);
    EXPECT_EQ(systeme::lire_fichier(p.string()), juste);
    ecrire(p, juste + "1");
    testing::internal::CaptureStderr();
    EXPECT_EQ(systeme::lire_fichier(p.string()), std::nullopt);
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
}

// Folders made on the way are made one at a time, private, and our own
// link on the way is followed.
TEST_F(Fichiers, DossiersCreesUnAUn) {
    fs::create_directory(dossier_ / "vrai");
    fs::create_directory_symlink("vrai", dossier_ / "lien");
    EXPECT_TRUE(test::fait(systeme::remplacer_fichier({dossier_.string(), "lien/a/b/f"}, "42", Existant::remplace,
                                                      Dossiers::crees)));
    EXPECT_EQ(lire(dossier_ / "vrai/a/b/f"), "42");
    EXPECT_EQ(fs::status(dossier_ / "vrai/a").permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(dossier_ / "vrai/a/b").permissions(), fs::perms::owner_all);
    // Without leave to make them, nothing is made.
    EXPECT_EQ(systeme::remplacer_fichier({dossier_.string(), "c/f"}, "42").raison(), "No such file or directory");
    EXPECT_FALSE(fs::exists(dossier_ / "c"));
    const auto fait = systeme::creer_dossier_prive({dossier_.string(), "lien/x/y"});
    EXPECT_EQ(fait.valeur_ou("<échec>"), (dossier_ / "vrai/x/y").string());
}

// The save in place (a folder we may not write, a file we may), cut at any
// moment, leaves the old state or the new, read as the readers read it:
// blanks around taken for nothing.
class SurPlace : public Fichiers {
protected:
    void SetUp() override {
        Fichiers::SetUp();
        ferme_ = sous_dossier("ferme");
        ecrire(ferme_ / "etat", ETATS[0]);
        fs::permissions(ferme_ / "etat", fs::perms::all);
        fs::permissions(ferme_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    // The file's state, blanks around taken away.
    std::string etat() const {
        std::string s = lire(ferme_ / "etat");
        s.erase(0, s.find_first_not_of(' '));
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
    // Saves ETATS in turn, from `premier` on, for ever (or once), as an
    // ordinary user, in a child; gives its pid.
    pid_t sauver(std::size_t premier, bool toujours, rlim_t limite = RLIM_INFINITY) {
        pid_t pid = ::fork();
        if (pid == 0) {
            if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                _exit(100);
            rlimit r{limite, limite};
            if (::setrlimit(RLIMIT_FSIZE, &r) != 0) _exit(101);
            for (std::size_t i = premier;; ++i) {
                systeme::Fait f = systeme::remplacer_fichier((ferme_ / "etat").string(), ETATS[i % 3]);
                if (!toujours) _exit(f ? 0 : 1);
            }
        }
        return pid;
    }
    static constexpr const char* ETATS[] = {"0,9,5", "1,17,45", "1,23,59,plus long encore"};
    fs::path ferme_;
};

TEST_F(SurPlace, CoupeeParLaLimiteDeTaille) {
    // The limit on file sizes (ulimit -f) kills the writer (SIGXFSZ) at the
    // first write beyond it, or cuts that write short.
    // From each state to each other, longer and shorter.
    for (rlim_t limite : {0, 1, 3, 5, 7, 8, 20, 30}) {
        for (std::size_t premier = 0; premier < 9; ++premier) {
            if (premier % 3 == premier / 3) continue;
            SCOPED_TRACE("limite " + std::to_string(limite) + ", de " + ETATS[premier / 3] + " à " +
                         ETATS[premier % 3]);
            ecrire(ferme_ / "etat", ETATS[premier / 3]);
            const std::string avant = etat();
            int statut = 0;
            ::waitpid(sauver(premier, false, limite), &statut, 0);
            ASSERT_FALSE(WIFEXITED(statut) && WEXITSTATUS(statut) >= 100);
            const std::string apres = etat();
            EXPECT_TRUE(apres == avant || apres == ETATS[premier % 3]) << "'" << apres << "'";
            EXPECT_EQ(entrees(ferme_), 1);
        }
    }
    // Without a limit, it is done.
    int statut = 0;
    ::waitpid(sauver(2, false), &statut, 0);
    EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
    EXPECT_EQ(etat(), ETATS[2]);
}

// A file that has another name (a hard link, here a note of the user's in
// the same folder) is not written in place: it would change under both.
TEST_F(SurPlace, FichierAPlusieursNomsLaisseTel) {
    fs::permissions(ferme_, fs::perms::owner_write, fs::perm_options::add);
    const std::string note = "Une note à garder telle quelle, de 52 octets ou presque.";
    fs::remove(ferme_ / "etat");
    ecrire(ferme_ / "notes.txt", note);
    fs::permissions(ferme_ / "notes.txt", fs::perms::all);
    fs::create_hard_link(ferme_ / "notes.txt", ferme_ / "etat");
    fs::permissions(ferme_, fs::perms::owner_write, fs::perm_options::remove);
    const std::string chemin = (ferme_ / "etat").string();
    EXPECT_EQ(en_utilisateur_ordinaire([&] {
                  testing::internal::CaptureStderr();
                  systeme::Fait f = systeme::remplacer_fichier(chemin, "1,7,30");
                  const std::string err = testing::internal::GetCapturedStderr();
                  if (f) return 1;
                  if (f.raison() != "fichier à plusieurs noms (liens physiques)") return 2;
                  return err == "vornicelle : Fichier d'état non remplacé : " + chemin +
                                    " (fichier à plusieurs noms (liens physiques))\n"
                             ? 0
                             : 3;
              }),
              0);
    EXPECT_EQ(lire(ferme_ / "notes.txt"), note);
    EXPECT_EQ(entrees(ferme_), 2);
}

// With SIGXFSZ ignored, as the program runs, a size limit makes the write
// fail (EFBIG) instead of killing the writer: the old content stays and no
// fresh file is left, through a renamed file and in place alike.
TEST_F(SurPlace, LimiteDeTailleSansSignalRefuseEtNeLaisseRien) {
    const fs::path ouvert = sous_dossier("ouvert");
    ecrire(ouvert / "etat", ETATS[0]);
    fs::permissions(ouvert / "etat", fs::perms::all);
    for (const fs::path& d : {ouvert, ferme_}) {
        SCOPED_TRACE(d.filename().string());
        const std::string chemin = (d / "etat").string();
        int statut = 0;
        pid_t pid = ::fork();
        if (pid == 0) {
            if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                _exit(100);
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit r{0, 0};
            if (::setrlimit(RLIMIT_FSIZE, &r) != 0) _exit(101);
            systeme::Fait f = systeme::remplacer_fichier(chemin, ETATS[1]);
            _exit(f ? 1 : f.raison() == std::strerror(EFBIG) ? 0 : 2);
        }
        ::waitpid(pid, &statut, 0);
        EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0) << statut;
        EXPECT_EQ(lire(d / "etat"), ETATS[0]);
        EXPECT_EQ(entrees(d), 1);
    }
}

TEST_F(SurPlace, TueeNImporteQuand) {
    std::mt19937 hasard(26);  // reproducible
    std::uniform_int_distribution<int> delai(0, 3000);
    std::set<std::string> vus;
    for (int tour = 0; tour < 150; ++tour) {
        pid_t pid = sauver(static_cast<std::size_t>(tour), true);
        ::usleep(static_cast<useconds_t>(delai(hasard)));
        ::kill(pid, SIGKILL);
        int statut = 0;
        ::waitpid(pid, &statut, 0);
        ASSERT_TRUE(WIFSIGNALED(statut)) << "the writer stopped by itself: " << statut;
        const std::string e = etat();
        ASSERT_TRUE(e == ETATS[0] || e == ETATS[1] || e == ETATS[2]) << "tour " << tour << ": '" << e << "'";
        vus.insert(e);
    }
    EXPECT_EQ(entrees(ferme_), 1);
    EXPECT_GE(vus.size(), 2u);  // the writer did get to write
}

}  // namespace
