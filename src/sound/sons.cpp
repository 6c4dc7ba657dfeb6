#include "sound/sons.hpp"

#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <system_error>

#ifndef VORNICELLE_DATADIR_RELATIF
#define VORNICELLE_DATADIR_RELATIF "../share/vornicelle"
#endif

namespace son {

namespace fs = std::filesystem;

std::string resource_path(std::string_view relative_path) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path donnees = exe.parent_path() / VORNICELLE_DATADIR_RELATIF;
        if (fs::is_regular_file(donnees / "vornicelle.wav", ec)) {
            fs::path canon = fs::weakly_canonical(donnees, ec);
            if (!ec) return (canon / relative_path).string();
        }
    }
    fs::path ici = fs::current_path(ec);
    if (ec) ici = ".";
    return (ici / relative_path).string();
}

std::string texte_secondes(double v) {
    char buf[64];
    auto [fin, err] = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, err == std::errc() ? fin : buf);
    if (s.find_first_of(".eE") == std::string::npos) s += ".0";
    return s;
}

std::optional<std::vector<std::string>> arguments_play(std::string_view nom, const std::string& fichier) {
    for (const auto& s : SONS) {
        if (s.nom == nom) {
            double duree = s.fin - s.debut;
            return std::vector<std::string>{"play", fichier, "trim", texte_secondes(s.debut), texte_secondes(duree)};
        }
    }
    return std::nullopt;
}

void LecteurPlay::joue_son(std::string_view nom) {
    auto argv = arguments_play(nom, resource_path("vornicelle.wav"));
    if (!argv) return;
    Lancement options;
    options.sorties_nulles = true;
    if (auto pid = lancer(*argv, options)) enfants_.ajouter(*pid);
}

}  // namespace son
