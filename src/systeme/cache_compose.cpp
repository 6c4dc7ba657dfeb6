#include "systeme/cache_compose.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "systeme/fichiers.hpp"
#include "systeme/processus.hpp"

namespace systeme {

std::optional<std::string> preparer_cache_compose() {
    constexpr const char* VARIABLE = "XCOMPOSECACHE";
    if (std::getenv(VARIABLE) || ::geteuid() == 0) return std::nullopt;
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
    garder_pour_soi(VARIABLE);
    return *dossier;
}

}  // namespace systeme
