#include "systeme/lancement.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace systeme {
namespace {

// posix_spawn's attribute and file-action objects, released on every path.
// `ok` is false when the object could not be initialised (no memory).
struct Attributs {
    posix_spawnattr_t a;
    bool ok;
    Attributs() noexcept : ok(posix_spawnattr_init(&a) == 0) {}
    ~Attributs() {
        if (ok) posix_spawnattr_destroy(&a);
    }
};
struct Actions {
    posix_spawn_file_actions_t a;
    bool ok;
    Actions() noexcept : ok(posix_spawn_file_actions_init(&a) == 0) {}
    ~Actions() {
        if (ok) posix_spawn_file_actions_destroy(&a);
    }
};

// Default dispositions for every signal and an empty mask in the child:
// Tcl ignores SIGPIPE, and an ignored signal survives exec.
int signaux_par_defaut(posix_spawnattr_t& a) noexcept {
    sigset_t tous, aucun;
    sigfillset(&tous);
    sigemptyset(&aucun);
    if (int e = posix_spawnattr_setsigdefault(&a, &tous)) return e;
    if (int e = posix_spawnattr_setsigmask(&a, &aucun)) return e;
    return posix_spawnattr_setflags(&a, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
}

int redirections(posix_spawn_file_actions_t& a, const Lancement& options) noexcept {
    if (options.sorties_nulles) {
        if (int e = posix_spawn_file_actions_addopen(&a, STDOUT_FILENO, "/dev/null", O_WRONLY, 0)) return e;
        if (int e = posix_spawn_file_actions_addopen(&a, STDERR_FILENO, "/dev/null", O_WRONLY, 0)) return e;
    }
    if (options.entree >= 0 && options.entree != STDIN_FILENO)
        if (int e = posix_spawn_file_actions_adddup2(&a, options.entree, STDIN_FILENO)) return e;
    if (options.sortie >= 0 && options.sortie != STDOUT_FILENO)
        if (int e = posix_spawn_file_actions_adddup2(&a, options.sortie, STDOUT_FILENO)) return e;
    // dup2 onto itself would keep close-on-exec: the caller gives another number.
    int premier_ferme = 3;
    if (options.troisieme >= 0 && options.troisieme != 3) {
        if (int e = posix_spawn_file_actions_adddup2(&a, options.troisieme, 3)) return e;
        premier_ferme = 4;
    }
    // Everything above what the child is given, whatever its flags.
    return posix_spawn_file_actions_addclosefrom_np(&a, premier_ferme);
}

}  // namespace

int demarrer(pid_t& pid, char* const argv[], char* const envp[], const Lancement& options) noexcept {
    if (!argv[0]) return EINVAL;
    Attributs attr;
    Actions actions;
    if (!attr.ok || !actions.ok) return ENOMEM;
    if (int e = signaux_par_defaut(attr.a)) return e;
    if (int e = redirections(actions.a, options)) return e;
    return posix_spawnp(&pid, argv[0], &actions.a, &attr.a, argv, envp);
}

std::size_t recolter_tous(std::size_t en_cours) noexcept {
    while (en_cours && waitpid(-1, nullptr, WNOHANG) > 0) --en_cours;
    return en_cours;
}

}  // namespace systeme
