#include "sound/sons.hpp"

#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <system_error>

#ifndef VORNICELLE_DATADIR_RELATIF
#define VORNICELLE_DATADIR_RELATIF "../share/vornicelle"
#endif

namespace sound {

namespace fs = std::filesystem;

namespace {

// The folder, "/" and the name, as they stand: a name that begins with "/"
// must not replace the folder, as path's operator/ would.
std::string dans(std::string chemin, std::string_view nom) {
    if (chemin.empty() || chemin.back() != '/') chemin += '/';
    chemin += nom;
    return chemin;
}

}  // namespace

std::string resource_path(std::string_view relative_path, const fs::path& installe, const fs::path& courant) {
    std::error_code ec;
    fs::path dossier = courant;
    if (!installe.empty() && fs::is_regular_file(installe / "vornicelle.wav", ec)) {
        dossier = fs::weakly_canonical(installe, ec);
        if (ec) dossier = installe.lexically_normal();
    }
    return dans(dossier.string(), relative_path);
}

std::string resource_path(std::string_view relative_path) {
    std::error_code ec;
    fs::path installe;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) installe = exe.parent_path() / VORNICELLE_DATADIR_RELATIF;
    fs::path courant = fs::current_path(ec);
    if (ec) courant = ".";  // the working directory is gone: relative is all that is left
    return resource_path(relative_path, installe, courant);
}

std::string Ressources::chemin(std::string_view nom) const {
    return dossier_ ? dans(*dossier_, nom) : resource_path(nom);
}

std::string texte_secondes(double v) {
    // Fixed notation, so that small or large values keep a point ("0.00001",
    // never "1e-05"); a double has at most 309 integer digits and, in its
    // shortest fixed form, fewer than 330 characters in all.
    char buf[400];
    auto [fin, err] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (err != std::errc()) return "0.0";
    std::string s(buf, fin);
    if (s.find_first_not_of("-0123456789") == std::string::npos) s += ".0";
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
    auto argv = arguments_play(nom, ressources_.chemin("vornicelle.wav"));
    if (!argv) return;
    if (relais_ && relais_->lancer(*argv)) return;
    if (lecteurs() >= LECTEURS_MAX) return;
    systeme::Lancement options;
    options.sorties_nulles = true;
    if (auto pid = systeme::lancer(*argv, options)) joueurs_.ajouter(*pid);
}

}  // namespace sound
