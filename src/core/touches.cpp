/*
 * Maps keysyms to keyboard actions and, the other way, a keypad key to the keysym that does the
 * same. Both directions use one table plus the keypad digits, which are recognised by name.
 * action_clavier returns the first table entry that matches. raccourci scans the whole table and
 * prefers the main keyboard's keysym.
 */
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
    // This needs exactly "KP_" and one digit: "KP_7" appends "7", while "KP_10" falls through to
    // the table. The returned text views the caller's keysym, so it lasts only as long as that
    // string.
    if (keysym.size() == 4 && keysym.starts_with("KP_") && keysym[3] >= '0' && keysym[3] <= '9')
        return ActionClavier{G::ajouter, keysym.substr(3)};
    for (const auto& c : CORRESPONDANCES)
        if (c.keysym == keysym) return c.action;
    return std::nullopt;
}

std::string_view raccourci(std::string_view touche) {
    static constexpr std::string_view CHIFFRES[] = {"KP_0", "KP_1", "KP_2", "KP_3", "KP_4",
                                                    "KP_5", "KP_6", "KP_7", "KP_8", "KP_9"};
    // A digit maps straight to its keypad keysym, so "7" gives "KP_7".
    if (touche.size() == 1 && touche[0] >= '0' && touche[0] <= '9') return CHIFFRES[touche[0] - '0'];
    std::string_view trouve;
    for (const auto& c : CORRESPONDANCES) {
        // Erasing the last character has no keypad key, so BackSpace is never returned. "C"
        // matches "Delete" first.
        const bool fait = (c.action.genre == G::ajouter && c.action.texte == touche) ||
                          (c.action.genre == G::egal && touche == "=") ||
                          (c.action.genre == G::reinitialiser && touche == "C");
        if (!fait) continue;
        // A main-keyboard keysym is returned at once, and a keypad one is kept as a fallback: "+"
        // meets "KP_Add", then returns "plus", and "=" returns "Return".
        if (!c.keysym.starts_with("KP_")) return c.keysym;
        if (trouve.empty()) trouve = c.keysym;
    }
    return trouve;
}

}  // namespace core
