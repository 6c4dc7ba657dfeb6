// Handing a job to the system's `at` scheduler: the job line is written on
// the scheduler's standard input, which it records and runs later with
// /bin/sh.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace temps {

// `texte` as one word for /bin/sh: in single quotes, every ' written as '\''.
// Nothing inside is expanded, whatever the text holds (blanks, quotes, $(…),
// ;, line breaks).
std::string citer_sh(std::string_view texte);

// The job line that plays `chemin` with `aplay`, ended by a line break.
std::string ligne_aplay(std::string_view chemin);

// Starts `at heure` directly (no shell), writes `ligne` on its standard
// input and waits for it to end. Its exit status is not examined and its
// output is left alone. Gives the reason when `at` cannot be started.
std::optional<std::string> remettre_a_at(const std::string& heure, std::string_view ligne);

}  // namespace temps
