// One-shot timers with cancellable handles, injectable so that what runs
// on them (the timekeeping logic, the reaping of children) is tested
// without real time passing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace systeme {

// Handle of a pending one-shot timer. Cancelling a handle whose timer has
// already run or been cancelled has no effect.
struct Job {
    std::uint64_t id = 0;
    friend bool operator==(Job, Job) = default;
};

class Planificateur {
public:
    virtual ~Planificateur() = default;
    // Runs `action` once, `delai_ms` milliseconds from now.
    virtual Job planifier(int delai_ms, std::function<void()> action) = 0;
    virtual void annuler(Job job) = 0;
};

// Cancels the timer held in `job`, if any, and drops the handle.
inline void annuler_et_oublier(Planificateur& p, std::optional<Job>& job) {
    if (job) {
        p.annuler(*job);
        job.reset();
    }
}

}  // namespace systeme
