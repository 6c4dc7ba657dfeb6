// The core of starting a program and collecting children, on the C library
// alone: no allocation, no exception, nothing of the C++ library. processus
// builds on it, and so does the sound helper (vornicelle-son), a program
// that needs the C library and nothing else.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace systeme {

struct Lancement {
    // Standard output and error to /dev/null.
    bool sorties_nulles = false;
    // A descriptor to become the child's standard input; -1 keeps ours.
    int entree = -1;
    // A descriptor to become the child's standard output; -1 keeps ours
    // (or /dev/null with sorties_nulles).
    int sortie = -1;
    // A descriptor to become the child's descriptor 3, for a helper of our
    // own that talks to us through it; -1 for none.
    int troisieme = -1;
};
// The child has descriptors 0, 1 and 2 (and 3 when `troisieme` is given),
// nothing else of ours: every other one is closed in it, with or without
// close-on-exec, so that no socket or pipe end of ours (the helper's
// socket, a pipe's write end, one we were started with ourselves) stays
// open in a player that outlives us or hangs.

// Starts argv[0] (argv ends with a null pointer), looked up through PATH,
// with default signal dispositions, an empty signal mask and the
// environment `envp`; puts its pid in `pid`. Gives 0, or the error number
// of why it could not be started.
int demarrer(pid_t& pid, char* const argv[], char* const envp[], const Lancement& options) noexcept;

// How often ended children are looked for while any are outstanding.
inline constexpr int DELAI_RECOLTE_MS = 250;

// Collects, without blocking, whichever of our `en_cours` children have
// ended; gives how many remain. For a process whose children are all its
// own to collect.
std::size_t recolter_tous(std::size_t en_cours) noexcept;

}  // namespace systeme
