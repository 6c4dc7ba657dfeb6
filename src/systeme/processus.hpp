// Starting external programs directly with an argument vector (never
// through a shell), and collecting our own finished children.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "systeme/lancement.hpp"
#include "systeme/planificateur.hpp"
#include "systeme/resultat.hpp"

namespace systeme {

// Keeps the environment variable `nom` from every child started from now
// on: a setting this process made for itself alone. (The children of
// lancer(); the program's environment itself is left as it is.)
void garder_pour_soi(const std::string& nom);

// Starts argv[0], looked up through PATH, with default signal dispositions,
// an empty signal mask and our environment (less what garder_pour_soi
// keeps back). Gives its pid, or the reason it could not be started.
Resultat<pid_t> lancer(const std::vector<std::string>& argv, const Lancement& options = {});

// Waits for child `pid` to end; gives its wait status, or the reason there
// is none (not our child).
Resultat<int> attendre(pid_t pid);

// The children that were started and are not waited for. Only these pids
// are ever collected, so other children's exit statuses are left alone.
// Finished ones are collected without blocking at every new start and on a
// short timer while any are outstanding, so none stays defunct.
class Enfants {
public:
    explicit Enfants(Planificateur& planificateur) : planificateur_(planificateur) {}
    Enfants(const Enfants&) = delete;
    Enfants& operator=(const Enfants&) = delete;
    ~Enfants();

    void ajouter(pid_t pid);
    // Collects the finished ones without blocking; gives how many remain.
    std::size_t recolter();

private:
    void surveiller();

    Planificateur& planificateur_;
    std::vector<pid_t> pids_;
    std::optional<Job> recolte_;
};

// Starts argv[0] as lancer does, with descriptor `entree` as its standard
// input and `sortie` as its standard output (-1 keeps ours for either).
Resultat<pid_t> lancer_relie(const std::vector<std::string>& argv, int entree, int sortie);

// Collects child `pid` if it has ended, without blocking: gives its wait
// status once it has ended, nothing while it runs, and a failure when it is
// not our child (any more), which is as gone as an ended one.
Resultat<std::optional<int>> fin_sans_attendre(pid_t pid);

}  // namespace systeme
