#include "systeme/cache_compose.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "systeme/fichiers.hpp"
#include "systeme/processus.hpp"

namespace systeme {
namespace {

// A compiled table takes some 400 KB; this leaves room for the largest.
constexpr rlim_t TAILLE_CACHE_POSSIBLE = 4 * 1024 * 1024;

struct FermerDossier {
    void operator()(DIR* d) const { ::closedir(d); }
};

// libX11 never writes a cache file again once it is there: one left empty
// or unreadable (a full disk, a size limit) would make every later start
// complain on standard error ("Ignoring broken XimCache") and compile the
// table afresh. Such files of ours go, and the next start makes them anew.
void retirer_caches_casses(const std::string& dossier) {
    const int fd = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    std::unique_ptr<DIR, FermerDossier> d(::fdopendir(fd));
    if (!d) {
        ::close(fd);
        return;
    }
    while (const dirent* e = ::readdir(d.get())) {
        struct stat st {};
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        bool casse = st.st_size == 0;
        if (!casse) {
            const int lu = ::openat(fd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            casse = lu < 0 && errno == EACCES;
            if (lu >= 0) ::close(lu);
        }
        if (casse) ::unlinkat(fd, e->d_name, 0);
    }
}

}  // namespace

std::optional<std::string> preparer_cache_compose() {
    constexpr const char* VARIABLE = "XCOMPOSECACHE";
    if (std::getenv(VARIABLE) || ::geteuid() == 0) return std::nullopt;
    // Under a file-size limit (ulimit -f) too small for the table, libX11
    // would leave an empty or cut file behind, and complain of it on
    // standard error at each of the other input methods Tk opens: no cache.
    if (rlimit r{}; ::getrlimit(RLIMIT_FSIZE, &r) == 0 && r.rlim_cur != RLIM_INFINITY &&
                    r.rlim_cur < TAILLE_CACHE_POSSIBLE)
        return std::nullopt;
    const std::optional<std::string> personnel = dossier_personnel();
    if (!personnel) return std::nullopt;
    const std::string& home = *personnel;
    // The user's own cache already serves.
    struct stat st {};
    if (::stat((home + "/.compose-cache").c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return std::nullopt;
    // A relative XDG_CACHE_HOME is to be ignored.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    std::string base = xdg && xdg[0] == '/' ? std::string(xdg) : home + "/.cache";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    // The cache folder itself may be made, in a folder taken as it is given.
    const std::filesystem::path chemin_base(base);
    Resultat<std::string> dossier = creer_dossier_prive(
        {chemin_base.parent_path().string(), chemin_base.filename().string() + "/vornicelle/compose"});
    if (!dossier || ::setenv(VARIABLE, dossier->c_str(), 1) != 0) return std::nullopt;
    retirer_caches_casses(*dossier);
    garder_pour_soi(VARIABLE);
    return *dossier;
}

}  // namespace systeme
