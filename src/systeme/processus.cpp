#include "systeme/processus.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace systeme {
namespace {

// posix_spawn's attribute and file-action objects, released on every path.
// `ok` is false when the object could not be initialised (no memory).
struct Attributs {
    posix_spawnattr_t a;
    bool ok;
    Attributs() : ok(posix_spawnattr_init(&a) == 0) {}
    ~Attributs() {
        if (ok) posix_spawnattr_destroy(&a);
    }
};
struct Actions {
    posix_spawn_file_actions_t a;
    bool ok;
    Actions() : ok(posix_spawn_file_actions_init(&a) == 0) {}
    ~Actions() {
        if (ok) posix_spawn_file_actions_destroy(&a);
    }
};

// Default dispositions for every signal and an empty mask in the child:
// Tcl ignores SIGPIPE, and an ignored signal survives exec.
int signaux_par_defaut(posix_spawnattr_t& a) {
    sigset_t tous, aucun;
    sigfillset(&tous);
    sigemptyset(&aucun);
    if (int e = posix_spawnattr_setsigdefault(&a, &tous)) return e;
    if (int e = posix_spawnattr_setsigmask(&a, &aucun)) return e;
    return posix_spawnattr_setflags(&a, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
}

int redirections(posix_spawn_file_actions_t& a, const Lancement& options) {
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

// The variables that garder_pour_soi keeps from the children.
std::vector<std::string>& gardees() {
    static std::vector<std::string> noms;
    return noms;
}

// Our environment less the variables kept back; `environ` itself when none is.
std::vector<char*> environnement_des_enfants() {
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
        bool garde = std::any_of(gardees().begin(), gardees().end(), [e](const std::string& nom) {
            return std::strncmp(*e, nom.c_str(), nom.size()) == 0 && (*e)[nom.size()] == '=';
        });
        if (!garde) env.push_back(*e);
    }
    env.push_back(nullptr);
    return env;
}

}  // namespace

void garder_pour_soi(const std::string& nom) {
    if (std::find(gardees().begin(), gardees().end(), nom) == gardees().end()) gardees().push_back(nom);
}

Resultat<pid_t> lancer(const std::vector<std::string>& argv, const Lancement& options) {
    if (argv.empty()) return Echec{std::strerror(EINVAL)};
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    Attributs attr;
    Actions actions;
    int err = !attr.ok || !actions.ok ? ENOMEM : 0;
    if (!err) err = signaux_par_defaut(attr.a);
    if (!err) err = redirections(actions.a, options);
    pid_t pid = 0;
    if (!err) {
        std::vector<char*> env;
        if (!gardees().empty()) env = environnement_des_enfants();
        err = posix_spawnp(&pid, args[0], &actions.a, &attr.a, args.data(), env.empty() ? environ : env.data());
    }
    if (err != 0) return Echec{std::strerror(err)};
    return pid;
}

Resultat<int> attendre(pid_t pid) {
    int statut = 0;
    for (;;) {
        pid_t r = waitpid(pid, &statut, 0);
        if (r == pid) return statut;
        if (r < 0 && errno == EINTR) continue;
        return Echec{std::strerror(r < 0 ? errno : ECHILD)};
    }
}

std::size_t recolter_tous(std::size_t en_cours) {
    while (en_cours && waitpid(-1, nullptr, WNOHANG) > 0) --en_cours;
    return en_cours;
}

Enfants::~Enfants() {
    if (recolte_) planificateur_.annuler(*recolte_);
}

void Enfants::ajouter(pid_t pid) {
    recolter();
    pids_.push_back(pid);
    surveiller();
}

void Enfants::surveiller() {
    if (recolte_ || pids_.empty()) return;
    recolte_ = planificateur_.planifier(DELAI_RECOLTE_MS, [this] {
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

Resultat<pid_t> lancer_relie(const std::vector<std::string>& argv, int entree, int sortie) {
    Lancement options;
    options.entree = entree;
    options.sortie = sortie;
    return lancer(argv, options);
}

Resultat<std::optional<int>> fin_sans_attendre(pid_t pid) {
    int statut = 0;
    for (;;) {
        pid_t r = waitpid(pid, &statut, WNOHANG);
        if (r < 0 && errno == EINTR) continue;
        if (r == 0) return std::optional<int>();
        if (r == pid) return std::optional<int>(statut);
        return Echec{std::strerror(r < 0 ? errno : ECHILD)};
    }
}

}  // namespace systeme
