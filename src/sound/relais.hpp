// A small helper process that starts the sound players on the program's
// behalf, so that a key press only hands it a message.
//
// Starting a player from the program itself (posix_spawnp) suspends the
// program until the new child has reached its exec, and on a busy machine the
// child can wait several milliseconds for a processor first: the whole of a
// key press's extra cost. The helper, the small program vornicelle-son
// (vornicelle_son.cpp), is started once, at the very start of main; it then
// starts each player it is asked for, collects the ones that have ended and
// leaves as soon as the program closes its end of the socket. Being a
// program of its own, not a fork of ours, it keeps none of our memory.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "systeme/descripteur.hpp"

namespace sound {

// The helper program's name.
inline constexpr const char* NOM_RELAIS = "vornicelle-son";

// At most this many players run at once from one starter (the helper, or
// the program itself when there is no helper): beyond it a sound is not
// played, rather than one more process started. Players that hang (a sound
// device that never answers) would otherwise pile up, one per click.
inline constexpr std::size_t LECTEURS_MAX = 16;

// Where the helper program is: installed, in the folder of our helper
// programs beside the program's own folder (lib/vornicelle, libexec…, fixed
// when the program is built); in the build tree, beside the program. Empty
// when it is in neither place.
std::string programme_relais();

class Relais {
public:
    // Starts the helper `programme`; nothing when it cannot be started (the
    // caller then starts its players itself).
    static std::unique_ptr<Relais> demarrer(const std::string& programme = programme_relais());

    Relais(const Relais&) = delete;
    Relais& operator=(const Relais&) = delete;
    // Closes the socket: the helper collects what has ended and leaves, and
    // is waited for here. Players still running are left to play out.
    ~Relais();

    // Hands `argv` to the helper, which starts it as systeme::lancer()
    // does with the standard output and error on /dev/null (unless
    // LECTEURS_MAX of its players still run). Never blocks: false when the
    // message could not be handed over (helper gone, socket full, argument
    // vector too long), and the caller should start the player itself. A
    // helper found gone (ended, or its end of the socket closed) is never
    // asked again.
    bool lancer(const std::vector<std::string>& argv);

    // The helper has been found gone.
    bool perdu() const { return !fd_; }

    pid_t pid() const { return pid_; }

    // Largest message, all the arguments and their terminating NULs.
    static constexpr std::size_t TAILLE_MAX = 16 * 1024;

private:
    Relais(pid_t pid, systeme::Descripteur fd) : pid_(pid), fd_(std::move(fd)) {}

    pid_t pid_;
    systeme::Descripteur fd_;  // closed once the helper is known to be gone
    bool fini_ = false;  // the helper has ended and been collected
};

}  // namespace sound
