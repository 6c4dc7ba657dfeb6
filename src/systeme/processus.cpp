/*
 * Starts child programs by passing demarrer an argv copied as C strings and, once garder_pour_soi
 * has recorded names, an environment filtered of them. It collects children in three ways:
 * attendre blocks, fin_sans_attendre checks once without blocking, and Enfants polls a tracked set
 * on the Planificateur. Enfants arms one timer at a time and re-arms it after each reap while pids
 * remain.
 */
#include "systeme/processus.hpp"

#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace systeme {
namespace {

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
            // Only the whole name followed by '=' matches: keeping "PATH" drops "PATH=/bin" but
            // not "PATHS=x".
            return std::strncmp(*e, nom.c_str(), nom.size()) == 0 && (*e)[nom.size()] == '=';
        });
        if (!garde) env.push_back(*e);
    }
    env.push_back(nullptr);
    return env;
}

}  // namespace

void garder_pour_soi(const std::string& nom) {
    // Duplicates are ignored, so each name is listed once.
    if (std::find(gardees().begin(), gardees().end(), nom) == gardees().end()) gardees().push_back(nom);
}

Resultat<pid_t> lancer(const std::vector<std::string>& argv, const Lancement& options) {
    if (argv.empty()) return Echec{std::strerror(EINVAL)};
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = 0;
    std::vector<char*> env;
    // With nothing kept, env stays empty and environ itself is passed; the filtered vector always
    // holds at least its nullptr.
    if (!gardees().empty()) env = environnement_des_enfants();
    int err = demarrer(pid, args.data(), env.empty() ? environ : env.data(), options);
    if (err != 0) return Echec{std::strerror(err)};
    return pid;
}

Resultat<int> attendre(pid_t pid) {
    int statut = 0;
    for (;;) {
        pid_t r = waitpid(pid, &statut, 0);
        if (r == pid) return statut;
        if (r < 0 && errno == EINTR) continue;
        // Any other failure is reported, ECHILD when waitpid returned neither pid nor -1.
        return Echec{std::strerror(r < 0 ? errno : ECHILD)};
    }
}

Enfants::~Enfants() {
    if (recolte_) planificateur_.annuler(*recolte_);
}

void Enfants::ajouter(pid_t pid) {
    // Reaping first keeps finished pids from piling up between ticks.
    recolter();
    pids_.push_back(pid);
    surveiller();
}

void Enfants::surveiller() {
    if (recolte_ || pids_.empty()) return;
    recolte_ = planificateur_.planifier(DELAI_RECOLTE_MS, [this] {
        // Cleared before reaping so that surveiller can arm the next timer; it arms none once
        // pids_ is empty.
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
        // Zero means the child is still running.
        if (r == 0) return std::optional<int>();
        if (r == pid) return std::optional<int>(statut);
        return Echec{std::strerror(r < 0 ? errno : ECHILD)};
    }
}

}  // namespace systeme
