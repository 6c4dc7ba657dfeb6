/*
 * Starts helper processes with posix_spawnp and collects them when they end. lancer gives the
 * child default signal handling and no blocked signals, and can send its outputs to /dev/null or
 * take its input from a given descriptor. attendre blocks until one child ends. Enfants keeps the
 * pids not yet collected and, while any remain, has its planificateur run recolter every
 * DELAI_RECOLTE_MS, so that ended children do not stay defunct.
 */
#include "sound/processus.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>

extern char** environ;

namespace son {
namespace {

// posix_spawn's attribute and file-action objects, released on every path.
struct Attributs {
    posix_spawnattr_t a;
    Attributs() { posix_spawnattr_init(&a); }
    ~Attributs() { posix_spawnattr_destroy(&a); }
};
struct Actions {
    posix_spawn_file_actions_t a;
    Actions() { posix_spawn_file_actions_init(&a); }
    ~Actions() { posix_spawn_file_actions_destroy(&a); }
};

}  // namespace

std::optional<pid_t> lancer(const std::vector<std::string>& argv, const Lancement& options) {
    if (argv.empty()) {
        // An empty argv names no program; it fails with errno set, as a failed spawn below does.
        errno = EINVAL;
        return std::nullopt;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // These pointers borrow argv's strings, which stay alive until posix_spawnp returns.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    Attributs attr;
    sigset_t tous, aucun;
    sigfillset(&tous);
    sigemptyset(&aucun);
    // Tcl ignores SIGPIPE; the child must not inherit that.
    posix_spawnattr_setsigdefault(&attr.a, &tous);
    posix_spawnattr_setsigmask(&attr.a, &aucun);
    // The default and mask settings above take effect only with these two flags.
    posix_spawnattr_setflags(&attr.a, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    Actions actions;
    if (options.sorties_nulles) {
        posix_spawn_file_actions_addopen(&actions.a, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions.a, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    // A negative entree keeps the parent's standard input, and descriptor 0 needs no duplication.
    if (options.entree >= 0 && options.entree != STDIN_FILENO)
        posix_spawn_file_actions_adddup2(&actions.a, options.entree, STDIN_FILENO);

    pid_t pid = 0;
    int err = posix_spawnp(&pid, args[0], &actions.a, &attr.a, args.data(), environ);
    if (err != 0) {
        // posix_spawnp returns its error rather than setting errno, so it is copied there for the
        // caller.
        errno = err;
        return std::nullopt;
    }
    return pid;
}

std::optional<int> attendre(pid_t pid) {
    int statut = 0;
    for (;;) {
        pid_t r = waitpid(pid, &statut, 0);
        if (r == pid) return statut;
        // A wait interrupted by a signal is retried; any other failure gives nothing.
        if (r < 0 && errno == EINTR) continue;
        return std::nullopt;
    }
}

Enfants::~Enfants() {
    // A pending harvest is cancelled so that its callback, which captures this, never runs after
    // destruction.
    if (recolte_) planificateur_.annuler(*recolte_);
}

void Enfants::ajouter(pid_t pid) {
    // Collecting first keeps children that have already ended out of the list.
    recolter();
    pids_.push_back(pid);
    surveiller();
}

void Enfants::surveiller() {
    // At most one harvest is pending at a time, and none while no child is tracked.
    if (recolte_ || pids_.empty()) return;
    recolte_ = planificateur_.planifier(DELAI_RECOLTE_MS, [this] {
        // Cleared before the harvest so that surveiller can schedule the next round while children
        // remain.
        recolte_.reset();
        recolter();
        surveiller();
    });
}

std::size_t Enfants::recolter() {
    std::erase_if(pids_, [](pid_t pid) {
        int statut = 0;
        pid_t r = waitpid(pid, &statut, WNOHANG);
        // Gone (r == pid) or not ours any more (error): stop tracking it.
        return r == pid || r < 0;
    });
    return pids_.size();
}

}  // namespace son
