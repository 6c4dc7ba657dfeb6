#include "core/touches.hpp"

namespace core {
namespace {

struct Correspondance {
    std::string_view keysym;
    ActionClavier action;
};

using G = ActionClavier::Genre;

// The keypad digits "KP_0".."KP_9" are handled apart.
constexpr Correspondance CORRESPONDANCES[] = {
    {"KP_Add", {G::ajouter, "+"}},        {"plus", {G::ajouter, "+"}},
    {"KP_Subtract", {G::ajouter, "-"}},   {"minus", {G::ajouter, "-"}},
    {"KP_Multiply", {G::ajouter, "*"}},   {"asterisk", {G::ajouter, "*"}},
    {"KP_Divide", {G::ajouter, "/"}},     {"slash", {G::ajouter, "/"}},
    {"KP_Decimal", {G::ajouter, "."}},    {"period", {G::ajouter, "."}},
    {"Return", {G::egal, {}}},            {"KP_Enter", {G::egal, {}}},
    {"BackSpace", {G::effacer_dernier, {}}},
    {"Delete", {G::reinitialiser, {}}},   {"Escape", {G::reinitialiser, {}}},
};

}  // namespace

std::optional<ActionClavier> action_clavier(std::string_view keysym) {
    if (keysym.size() == 4 && keysym.starts_with("KP_") && keysym[3] >= '0' && keysym[3] <= '9')
        return ActionClavier{G::ajouter, keysym.substr(3)};
    for (const auto& c : CORRESPONDANCES)
        if (c.keysym == keysym) return c.action;
    return std::nullopt;
}

}  // namespace core
