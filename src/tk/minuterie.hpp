// One-shot timers on Tcl's event loop. Tcl's C timers belong to the thread,
// not the interpreter, so this owner cancels whatever is still pending when
// it goes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "system/planificateur.hpp"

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
    struct Attente;
    static void expirer(void* cd);
    std::uint64_t suivant_ = 0;
    // Each pending timer's own data, which Tcl sees by address.
    std::unordered_map<std::uint64_t, std::unique_ptr<Attente>> attente_;
};

}  // namespace tk
