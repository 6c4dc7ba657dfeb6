// One-shot timers on Tcl's event loop, timed on the clock that never jumps.
//
// Tcl 8.6 times its own timers (Tcl_CreateTimerHandler, `after`) on the wall
// clock: when the system clock is set back ten minutes, every pending timer
// waits ten minutes more; set forward, they all run at once. Tcl_SetTimeProc
// would make Tcl read another clock, but Tcl's threaded notifier turns each
// wait into a deadline for pthread_cond_timedwait, which counts on
// CLOCK_REALTIME: fed with a clock of another origin, it would wake at once
// over and over, or sleep far too long, and `clock seconds` would no longer
// tell the date. So these timers keep their own deadlines on CLOCK_BOOTTIME
// and arm one timerfd of that clock for the earliest one; the notifier
// watches its descriptor like any file and wakes the loop when it fires,
// whatever the wall clock does. Should no timerfd be had, one Tcl timer set
// afresh for the earliest deadline stands in for it.
//
// Tcl's C timers and file handlers belong to the thread, not the
// interpreter, so this owner withdraws whatever is still pending when it
// goes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "systeme/planificateur.hpp"

namespace tk {

class MinuterieTcl final : public systeme::Planificateur {
public:
    MinuterieTcl();
    MinuterieTcl(const MinuterieTcl&) = delete;
    MinuterieTcl& operator=(const MinuterieTcl&) = delete;
    ~MinuterieTcl() override;

    systeme::Job planifier(int delai_ms, std::function<void()> action) override;
    void annuler(systeme::Job job) override;

    std::size_t en_attente() const { return attente_.size(); }

private:
    struct Attente {
        std::int64_t echeance_ns;  // on CLOCK_BOOTTIME
        std::function<void()> action;
    };
    // Runs every timer due now, in the order they fall due (and, for equal
    // deadlines, were planned); one planned meanwhile waits for the next
    // turn, as with Tcl's own timers.
    void echoir();
    // Sets the wake-up for the earliest deadline, or none.
    void reprogrammer();
    static void pret(void* cd, int masque);
    static void expirer(void* cd);

    std::uint64_t suivant_ = 0;
    std::map<std::uint64_t, Attente> attente_;
    int fd_ = -1;            // the timerfd, once made
    bool essaye_ = false;    // whether making it was tried
    void* secours_ = nullptr;  // the stand-in Tcl timer (a Tcl_TimerToken)
};

}  // namespace tk
