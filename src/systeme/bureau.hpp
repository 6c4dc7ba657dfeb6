// What a desktop hands the program when it starts it, and what it expects
// back: the launcher's startup-notification id and the name of this machine.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace systeme {

// The environment variable by which a launcher hands its startup-
// notification id to the program it starts.
inline constexpr const char* ID_DEMARRAGE = "DESKTOP_STARTUP_ID";

// The value of environment variable `nom`, which is removed from the
// environment, so that no child started later inherits it. Nothing when
// it is not set or empty (an empty one is removed all the same).
std::optional<std::string> prendre_variable(const char* nom);

// The startup-notification message that ends the launch sequence `id`:
// "remove: ID=" and the id, quoted when it holds a blank, a double quote or
// a backslash (each of the last two then preceded by a backslash).
std::string message_fin_demarrage(std::string_view id);

// This machine's host name, as the window manager compares it with its
// own before it acts on a process number; nothing when it cannot be read.
std::optional<std::string> nom_machine();

}  // namespace systeme
