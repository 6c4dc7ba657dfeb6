#include "tk/minuterie.hpp"

#include <cstdio>
#include <memory>

#include <tcl.h>

namespace tk {

struct MinuterieTcl::Attente {
    MinuterieTcl* proprietaire;
    std::uint64_t id;
    Tcl_TimerToken jeton;
    std::function<void()> action;
};

MinuterieTcl::~MinuterieTcl() {
    for (auto& [id, a] : attente_) {
        Tcl_DeleteTimerHandler(a->jeton);
        delete a;
    }
}

systeme::Job MinuterieTcl::planifier(int delai_ms, std::function<void()> action) {
    auto* a = new Attente{this, ++suivant_, nullptr, std::move(action)};
    a->jeton = Tcl_CreateTimerHandler(delai_ms < 0 ? 0 : delai_ms, expirer, a);
    attente_.emplace(a->id, a);
    return systeme::Job{a->id};
}

void MinuterieTcl::annuler(systeme::Job job) {
    auto it = attente_.find(job.id);
    if (it == attente_.end()) return;  // already run or cancelled
    Tcl_DeleteTimerHandler(it->second->jeton);
    delete it->second;
    attente_.erase(it);
}

void MinuterieTcl::expirer(void* cd) {
    std::unique_ptr<Attente> a(static_cast<Attente*>(cd));
    a->proprietaire->attente_.erase(a->id);
    try {
        a->action();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vornicelle: %s\n", e.what());
    } catch (...) {
        std::fputs("vornicelle: unknown exception in a timer\n", stderr);
    }
}

}  // namespace tk
