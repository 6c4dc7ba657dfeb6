#include "tk/minuterie.hpp"

#include <cassert>
#include <exception>
#include <memory>

#include <tcl.h>

#include "system/signaler.hpp"

namespace tk {

struct MinuterieTcl::Attente {
    MinuterieTcl* proprietaire;
    std::uint64_t id;
    Tcl_TimerToken jeton;
    std::function<void()> action;
};

MinuterieTcl::MinuterieTcl() = default;

MinuterieTcl::~MinuterieTcl() {
    for (auto& [id, a] : attente_) Tcl_DeleteTimerHandler(a->jeton);
}

systeme::Job MinuterieTcl::planifier(int delai_ms, std::function<void()> action) {
    const std::uint64_t id = ++suivant_;
    auto [it, neuf] = attente_.emplace(id, std::make_unique<Attente>(Attente{this, id, nullptr, std::move(action)}));
    it->second->jeton = Tcl_CreateTimerHandler(delai_ms < 0 ? 0 : delai_ms, expirer, it->second.get());
    return systeme::Job{id};
}

void MinuterieTcl::annuler(systeme::Job job) {
    auto it = attente_.find(job.id);
    if (it == attente_.end()) return;  // already run or cancelled
    Tcl_DeleteTimerHandler(it->second->jeton);
    attente_.erase(it);
}

void MinuterieTcl::expirer(void* cd) {
    auto* attente = static_cast<Attente*>(cd);
    // Out of the map before it runs: the action may plan or cancel timers.
    auto noeud = attente->proprietaire->attente_.extract(attente->id);
    // A cancelled timer's handler is deleted with it: only waiting ones fire.
    assert(!noeud.empty());
    std::unique_ptr<Attente> a = std::move(noeud.mapped());
    try {
        a->action();
    } catch (const std::exception& e) {
        systeme::signaler(e.what());
    } catch (...) {
        systeme::signaler("unknown exception in a timer");
    }
}

}  // namespace tk
