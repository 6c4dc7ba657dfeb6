// The three sound effects, cut from one file and played by SoX's `play`,
// and the resource directory where the packaged data files are found.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sound/relais.hpp"
#include "systeme/processus.hpp"

namespace sound {

struct Segment {
    std::string_view nom;
    double debut;  // seconds into vornicelle.wav
    double fin;
};

inline constexpr std::array<Segment, 3> SONS{{
    {"clic", 0.0, 0.1},
    {"erreur", 0.1, 0.2},
    {"alarme", 0.3, 1.1},
}};

// Path of `relative_path` in the resource directory: the installed data
// folder when the program runs from its package, else the current working
// directory made absolute. Decided afresh at every call.
std::string resource_path(std::string_view relative_path);

// The same decision with both folders given: `installe`, the folder where
// the package would have placed its data files, when it holds
// "vornicelle.wav" (an empty path: none); else `courant`.
std::string resource_path(std::string_view relative_path, const std::filesystem::path& installe,
                          const std::filesystem::path& courant);

// Where the packaged data files are looked up: by default the resource
// directory, decided afresh at every lookup; or one given folder.
class Ressources {
public:
    Ressources() = default;
    explicit Ressources(std::string dossier) : dossier_(std::move(dossier)) {}
    // The path of file `nom` there: the folder, "/" and the name.
    std::string chemin(std::string_view nom) const;

private:
    std::optional<std::string> dossier_;
};

// Shortest decimal text of `v` with at least one digit after the point.
std::string texte_secondes(double v);

// The argument vector that plays effect `nom` from `fichier`, or nothing
// for an unknown name.
std::optional<std::vector<std::string>> arguments_play(std::string_view nom, const std::string& fichier);

// Plays a named effect; never waits and never reports.
class Sons {
public:
    virtual ~Sons() = default;
    virtual void joue_son(std::string_view nom) = 0;
};

// Starts one `play` per effect: through the helper process while there is
// one (the press only hands it a message), else directly, as our own
// children, at most LECTEURS_MAX of them running at once. A player that
// cannot be started, or one beyond that number, is skipped silently: the
// action that asked for the sound goes on.
class LecteurPlay final : public Sons {
public:
    explicit LecteurPlay(systeme::Planificateur& planificateur, Relais* relais = nullptr, Ressources ressources = {})
        : joueurs_(planificateur), relais_(relais), ressources_(std::move(ressources)) {}
    void joue_son(std::string_view nom) override;

    // How many players started here directly (not by the helper) still run;
    // those that have ended are collected first.
    std::size_t lecteurs() { return joueurs_.recolter(); }

private:
    systeme::Enfants joueurs_;  // the players started here, collected on a timer
    Relais* relais_;
    Ressources ressources_;  // where vornicelle.wav is
};

}  // namespace sound
