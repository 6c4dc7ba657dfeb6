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
    fs::path dossier;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path donnees = exe.parent_path() / VORNICELLE_DATADIR_RELATIF;
        if (fs::is_regular_file(donnees / "vornicelle.wav", ec)) {
            dossier = fs::weakly_canonical(donnees, ec);
            if (ec) dossier = donnees.lexically_normal();
        }
    }
    if (dossier.empty()) {
        dossier = fs::current_path(ec);
        if (ec) dossier = ".";  // the working directory is gone: relative is all that is left
    }
    // The directory, "/" and the name, as they stand: a name that begins
    // with "/" must not replace the directory, as path's operator/ would.
    std::string chemin = dossier.string();
    if (chemin.empty() || chemin.back() != '/') chemin += '/';
    chemin += relative_path;
    return chemin;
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
    auto argv = arguments_play(nom, resource_path("vornicelle.wav"));
    if (!argv) return;
    if (relais_ && relais_->lancer(*argv)) return;
    systeme::Lancement options;
    options.sorties_nulles = true;
    if (auto pid = systeme::lancer(*argv, options)) enfants_.ajouter(*pid);
}

}  // namespace son
