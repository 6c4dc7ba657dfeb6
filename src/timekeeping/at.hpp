// The system's `at` scheduler: handing it the alarm's job, and withdrawing
// that job again. Every program (`at`, `atq`, `at -c`, `atrm`) is started
// directly, never through a shell, and followed from the event loop: the
// window never waits on it.
#pragma once

#include <sys/types.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "systeme/descripteur.hpp"
#include "systeme/horloge.hpp"
#include "systeme/planificateur.hpp"
#include "systeme/processus.hpp"
#include "systeme/resultat.hpp"

namespace timekeeping {

// `texte` as one word for /bin/sh: in single quotes, every ' written as '\''.
// Nothing inside is expanded, whatever the text holds (blanks, quotes, $(…),
// ;, line breaks).
std::string citer_sh(std::string_view texte);

// The job line that plays `chemin` with `aplay`, ended by a line break.
std::string ligne_aplay(std::string_view chemin);

// One line of `atq`'s listing: "12\tThu Dec 17 07:30:00 2026 a alice".
struct JobAt {
    long numero = 0;
    std::string heure;  // HH:MM of the time it runs
    char file = 'a';    // its queue; "=" while it runs
    std::string utilisateur;
    friend bool operator==(const JobAt&, const JobAt&) = default;
};

// The jobs of `atq`'s listing; a line that does not read as one is skipped.
std::vector<JobAt> lire_atq(std::string_view sortie);

// The commands of a job, as `at -c` shows it: what follows the header that
// `at` writes before them (its environment and its change of folder).
// Nothing when that header is not found.
std::optional<std::string> commandes_du_job(std::string_view script);

// Whether `commandes` are exactly `ligne`, up to the line breaks at the end
// (at adds one of its own).
bool meme_ligne(std::string_view commandes, std::string_view ligne);

// Called at the end of a request: done, or the reason it failed.
using FinAt = std::function<void(const systeme::Fait& fait)>;

// What the alarm asks of the scheduler. Requests are carried out one after
// the other, in the order they were made; each one ends by calling `fin`.
class ServiceAt {
public:
    virtual ~ServiceAt() = default;
    // Hands over the job `ligne` for the time "HH:MM"; fails unless `at`
    // ends with status 0, having recorded the job.
    virtual void remettre(const std::string& heure, const std::string& ligne, FinAt fin) = 0;
    // Withdraws this user's pending jobs for the time "HH:MM" whose commands
    // are exactly `ligne`; no other job is touched.
    virtual void retirer(const std::string& heure, const std::string& ligne, FinAt fin) = 0;
};

// The real scheduler's tools, followed on short timers of `planificateur`.
// Each program is given DELAI_MAX_MS on `horloge`'s clock that never jumps
// (and at most four times as many polls); past that it is killed and the
// request fails.
class AtSysteme final : public ServiceAt {
public:
    AtSysteme(systeme::Planificateur& planificateur, const systeme::Horloge& horloge);
    AtSysteme(const AtSysteme&) = delete;
    AtSysteme& operator=(const AtSysteme&) = delete;
    // A program still running goes on by itself (the job it records stays).
    ~AtSysteme() override;

    void remettre(const std::string& heure, const std::string& ligne, FinAt fin) override;
    void retirer(const std::string& heure, const std::string& ligne, FinAt fin) override;

    // A request is under way or waiting.
    bool occupe() const { return occupe_ || !attente_.empty(); }

    static constexpr int PERIODE_MS = 20;
    static constexpr int DELAI_MAX_MS = 10000;

private:
    // How a program ended, when it did by itself (a failure is one that
    // could not start, or was killed for its time).
    struct Bilan {
        int statut = 0;      // its wait status
        std::string sortie;  // its standard output, when asked for
    };
    using Suite = std::function<void(systeme::Resultat<Bilan>)>;
    struct Programme {
        std::vector<std::string> argv;
        pid_t pid = -1;
        systeme::Descripteur entree;  // our end of its standard input
        systeme::Descripteur sortie;  // our end of its standard output
        std::string a_ecrire;
        std::string lu;
        int sondages = 0;
        double debut = 0;  // when it was started, on Horloge::monotone
        Suite suite;
    };

    void soumettre(std::function<void()> requete);
    void terminer(const FinAt& fin, const systeme::Fait& fait);
    void executer(std::vector<std::string> argv, std::string entree, bool capturer, Suite suite);
    void examiner_jobs(std::vector<long> candidats, std::vector<long> nos_jobs, std::string ligne, FinAt fin);
    // One look at the running program: what can be written is written, what
    // can be read is read, and an ended or overdue program is done with.
    void sonder();
    static void ecrire_entree(Programme& p);
    static void lire_sortie(Programme& p);
    // Whether `p` has ended or been killed for its time; its result then.
    std::optional<systeme::Resultat<Bilan>> fin_du_programme(Programme& p);
    void surveiller();

    systeme::Planificateur& planificateur_;
    const systeme::Horloge& horloge_;
    std::deque<std::function<void()>> attente_;
    bool occupe_ = false;
    std::optional<Programme> courant_;
    systeme::Enfants abandonnes_;  // killed past their time, collected once they are gone
    std::optional<systeme::Job> sondage_;
};

}  // namespace timekeeping
