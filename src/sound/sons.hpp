// The three sound effects, cut from one file and played by SoX's `play`,
// and the resource directory where the packaged data files are found.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sound/relais.hpp"
#include "system/processus.hpp"

namespace son {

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

// Starts one `play` per effect: through the helper process when there is
// one (the press only hands it a message), else directly. A player that
// cannot be started is skipped silently: the action that asked for the
// sound goes on.
class LecteurPlay final : public Sons {
public:
    explicit LecteurPlay(systeme::Enfants& enfants, Relais* relais = nullptr) : enfants_(enfants), relais_(relais) {}
    void joue_son(std::string_view nom) override;

private:
    systeme::Enfants& enfants_;
    Relais* relais_;
};

}  // namespace son
