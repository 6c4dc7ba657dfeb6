// Where the program points libX11's compose cache: a private folder of its
// own in the user's cache folder, for an ordinary user only, never through
// another user's link, and never passed on to its children. Each case runs
// in a child process (as nobody when the tests run as root), so that the
// environment it changes is its own.
#include <gtest/gtest.h>

#include "disque.hpp"
#include "utilisateur.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "systeme/cache_compose.hpp"
#include "systeme/processus.hpp"

namespace {

namespace fs = std::filesystem;

using test::lire;

// The environment a child started through systeme::lancer receives.
std::string environnement_d_un_enfant(const fs::path& fichier) {
    int fd = ::open(fichier.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return "<open>";
    systeme::Lancement options;
    options.sortie = fd;
    auto pid = systeme::lancer({"env"}, options);
    ::close(fd);
    if (!pid || !systeme::attendre(*pid)) return "<env>";
    return lire(fichier);
}

bool prive(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 07777) == 0700 &&
           st.st_uid == ::geteuid();
}

class CacheCompose : public ::testing::Test {
protected:
    void SetUp() override {
        fs::permissions(dossier_, fs::perms::all);
        maison_ = dossier_ / "maison";
        fs::create_directory(maison_);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(maison_.c_str(), 65534, 65534), 0);
        }
    }
    // Runs `fn` as an ordinary user, HOME at maison_, with none of the
    // variables that name a cache: 0 when all its checks hold, else the
    // number of the first that failed.
    int en_utilisateur(const std::function<int()>& fn) const {
        return test::en_utilisateur_ordinaire([&] {
            ::setenv("HOME", maison_.c_str(), 1);
            ::unsetenv("XCOMPOSECACHE");
            ::unsetenv("XDG_CACHE_HOME");
            return fn();
        });
    }

    test::DossierTemporaire temporaire_{"compose"};
    const fs::path dossier_ = temporaire_.chemin();
    fs::path maison_;
};

TEST_F(CacheCompose, NotreDossierPriveDansLeCacheDeLUtilisateurEtPasChezLesEnfants) {
    EXPECT_EQ(en_utilisateur([&] {
                  const fs::path attendu = maison_ / ".cache/vornicelle/compose";
                  if (systeme::preparer_cache_compose() != attendu.string()) return 1;
                  if (std::getenv("XCOMPOSECACHE") != attendu.string()) return 2;
                  for (const fs::path& p : {maison_ / ".cache", maison_ / ".cache/vornicelle", attendu})
                      if (!prive(p)) return 3;
                  const std::string env = environnement_d_un_enfant(maison_ / "env.txt");
                  if (env.find("HOME=" + maison_.string() + "\n") == std::string::npos) return 4;
                  if (env.find("XCOMPOSECACHE=") != std::string::npos) return 5;
                  return 0;
              }),
              0);
    // $XDG_CACHE_HOME names the user's cache folder, if it is absolute; a
    // folder already there is kept as it is, and the user's own link to it
    // is followed.
    EXPECT_EQ(en_utilisateur([&] {
                  fs::create_directory(maison_ / "vrai");
                  fs::permissions(maison_ / "vrai", fs::perms::owner_all | fs::perms::others_read);
                  fs::create_directory_symlink("vrai", maison_ / "xdg");
                  ::setenv("XDG_CACHE_HOME", (maison_ / "xdg").c_str(), 1);
                  if (systeme::preparer_cache_compose() != (maison_ / "vrai/vornicelle/compose").string()) return 1;
                  if ((fs::status(maison_ / "vrai").permissions() & fs::perms::others_read) == fs::perms::none)
                      return 2;
                  return fs::is_symlink(maison_ / "xdg") && prive(maison_ / "vrai/vornicelle") ? 0 : 3;
              }),
              0);
    EXPECT_EQ(en_utilisateur([&] {
                  ::setenv("XDG_CACHE_HOME", "relatif", 1);
                  return systeme::preparer_cache_compose() == (maison_ / ".cache/vornicelle/compose").string()
                             ? 0
                             : 1;
              }),
              0);
}

TEST_F(CacheCompose, RienNeChangeQuandUnCacheSertDejaOuQueLeDossierManque) {
    struct Cas {
        const char* nom;
        std::function<void()> avant;
    };
    const Cas cas[] = {
        // The user's own setting stays, and their children keep it.
        {"XCOMPOSECACHE déjà donnée", [] { ::setenv("XCOMPOSECACHE", "/ailleurs", 1); }},
        {"~/.compose-cache de l'utilisateur", [this] { fs::create_directory(maison_ / ".compose-cache"); }},
        // The program then starts as it always did.
        {"un fichier à la place du cache", [this] { std::ofstream(maison_ / ".cache") << "x"; }},
        {"dossier du cache absent", [this] { ::setenv("XDG_CACHE_HOME", (maison_ / "a/b").c_str(), 1); }},
        // A size limit that the table would not fit in (ulimit -f 0).
        {"limite de taille de fichier", [] {
             rlimit r{0, 0};
             ::setrlimit(RLIMIT_FSIZE, &r);
         }},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(en_utilisateur([&] {
                      c.avant();
                      const char* avant = std::getenv("XCOMPOSECACHE");
                      const std::string valeur = avant ? avant : "";
                      if (systeme::preparer_cache_compose()) return 1;
                      const char* apres = std::getenv("XCOMPOSECACHE");
                      if (!!avant != !!apres || (apres && valeur != apres)) return 2;
                      if (fs::exists(maison_ / ".cache/vornicelle") || fs::exists(maison_ / "a")) return 3;
                      const std::string env = environnement_d_un_enfant(maison_ / "env.txt");
                      if (avant && env.find("XCOMPOSECACHE=" + valeur + "\n") == std::string::npos) return 4;
                      return 0;
                  }),
                  0)
            << c.nom;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(maison_, ec)) fs::remove_all(e.path(), ec);
    }
}

// libX11 never rewrites a cache file that is there: one left empty (a full
// disk, a size limit) or unreadable goes, to be made again; a sound one,
// and anything that is not a plain file of ours, stays.
TEST_F(CacheCompose, CacheCasseRetireEtRefait) {
    EXPECT_EQ(en_utilisateur([&] {
                  const fs::path cache = maison_ / ".cache/vornicelle/compose";
                  if (systeme::preparer_cache_compose() != cache.string()) return 1;
                  std::ofstream(cache / "vide");
                  std::ofstream(cache / "illisible") << "compose";
                  fs::permissions(cache / "illisible", fs::perms::none);
                  std::ofstream(cache / "sain") << "compose";
                  fs::create_directory(cache / "dossier");
                  fs::create_symlink("vide-ailleurs", cache / "lien");
                  ::unsetenv("XCOMPOSECACHE");  // the next start's
                  if (!systeme::preparer_cache_compose()) return 2;
                  if (fs::exists(cache / "vide") || fs::exists(cache / "illisible")) return 3;
                  if (lire(cache / "sain") != "compose") return 4;
                  return fs::is_directory(cache / "dossier") && fs::is_symlink(cache / "lien") ? 0 : 5;
              }),
              0);
}

TEST_F(CacheCompose, JamaisPourRootQueLibX11NeSertPas) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root";
    // In a child, so that the environment changed is its own.
    EXPECT_EQ(test::dans_un_enfant([&] {
                  ::setenv("HOME", maison_.c_str(), 1);
                  ::unsetenv("XDG_CACHE_HOME");
                  ::unsetenv("XCOMPOSECACHE");
                  if (systeme::preparer_cache_compose()) return 1;
                  if (std::getenv("XCOMPOSECACHE")) return 2;
                  return fs::exists(maison_ / ".cache") ? 3 : 0;
              }),
              0);
}

// Another user's link where our folder goes, to a folder the user could
// write: nothing is made through it, and nothing is set.
TEST_F(CacheCompose, JamaisATraversLeLienDUnAutreUtilisateur) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give the link to another user than the one tested";
    const fs::path cible = dossier_ / "cible";
    fs::create_directory(cible);
    ASSERT_EQ(::chown(cible.c_str(), 65534, 65534), 0);
    for (const char* lien : {".cache", ".cache/vornicelle", ".cache/vornicelle/compose"}) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(maison_, ec)) fs::remove_all(e.path(), ec);
        // The folders above the link are the user's own.
        for (fs::path p = fs::path(lien).parent_path(); !p.empty(); p = p.parent_path()) {
            fs::create_directories(maison_ / p);
            ASSERT_EQ(::chown((maison_ / p).c_str(), 65534, 65534), 0);
        }
        fs::create_symlink(cible, maison_ / lien);  // root's
        EXPECT_EQ(en_utilisateur([&] {
                      if (systeme::preparer_cache_compose()) return 1;
                      if (std::getenv("XCOMPOSECACHE")) return 2;
                      return fs::is_empty(cible) ? 0 : 3;
                  }),
                  0)
            << lien;
    }
}

}  // namespace
