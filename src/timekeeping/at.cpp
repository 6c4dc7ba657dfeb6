#include "timekeeping/at.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <sstream>

#include "systeme/processus.hpp"

namespace timekeeping {
namespace {

// Keeps SIGPIPE blocked while we write to a child that may already have
// ended, so that the write fails with EPIPE instead of killing us (outside
// Tcl, SIGPIPE is not ignored). A SIGPIPE raised meanwhile is consumed.
class SansSigpipe {
public:
    SansSigpipe() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t en_attente;
        sigemptyset(&en_attente);
        sigpending(&en_attente);
        deja_en_attente_ = sigismember(&en_attente, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &ancien_);
    }
    ~SansSigpipe() {
        if (!deja_en_attente_) {
            const timespec zero{};
            while (sigtimedwait(&pipe_, nullptr, &zero) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &ancien_, nullptr);
    }
    SansSigpipe(const SansSigpipe&) = delete;
    SansSigpipe& operator=(const SansSigpipe&) = delete;

private:
    sigset_t pipe_, ancien_;
    bool deja_en_attente_ = false;
};

// A job's command output is small; anything past this is not read into memory.
constexpr std::size_t SORTIE_MAX = 1 << 20;

// The header `at` writes before a job's commands ends with this block.
constexpr std::string_view FIN_ENTETE = "\t exit 1\n}\n";

std::string nom_utilisateur() {
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name) return pw->pw_name;
    return std::to_string(::geteuid());
}

bool heure_hms(std::string_view s) {
    if (s.size() != 8 || s[2] != ':' || s[5] != ':') return false;
    for (size_t i : {0, 1, 3, 4, 6, 7})
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

std::string sans_fins_de_ligne(std::string_view s) {
    while (!s.empty() && s.back() == '\n') s.remove_suffix(1);
    return std::string(s);
}

systeme::Echec raison_statut(const std::string& programme, int statut) {
    if (WIFEXITED(statut))
        return {programme + " a échoué (code " + std::to_string(WEXITSTATUS(statut)) + ")"};
    return {programme + " a été interrompu (signal " + std::to_string(WTERMSIG(statut)) + ")"};
}

bool reussi(int statut) { return WIFEXITED(statut) && WEXITSTATUS(statut) == 0; }

// Done when `programme` ended with status 0.
systeme::Fait fait_si_reussi(const std::string& programme, int statut) {
    if (reussi(statut)) return {};
    return raison_statut(programme, statut);
}

}  // namespace

std::string citer_sh(std::string_view texte) {
    std::string r = "'";
    for (char c : texte) {
        if (c == '\'')
            r += "'\\''";
        else
            r += c;
    }
    r += '\'';
    return r;
}

std::string ligne_aplay(std::string_view chemin) { return "aplay " + citer_sh(chemin) + "\n"; }

std::vector<JobAt> lire_atq(std::string_view sortie) {
    std::vector<JobAt> jobs;
    std::istringstream lignes{std::string(sortie)};
    for (std::string ligne; std::getline(lignes, ligne);) {
        size_t tab = ligne.find('\t');
        if (tab == 0 || tab == std::string::npos || tab > 18) continue;
        if (ligne.find_first_not_of("0123456789") != tab) continue;
        JobAt job;
        job.numero = std::stol(ligne.substr(0, tab));
        std::istringstream mots(ligne.substr(tab + 1));
        std::vector<std::string> m;
        for (std::string mot; mots >> mot;) m.push_back(mot);
        if (m.size() < 3 || m[m.size() - 2].size() != 1) continue;
        for (size_t i = 0; i + 2 < m.size(); ++i)
            if (heure_hms(m[i])) job.heure = m[i].substr(0, 5);
        if (job.heure.empty()) continue;
        job.file = m[m.size() - 2][0];
        job.utilisateur = m.back();
        jobs.push_back(std::move(job));
    }
    return jobs;
}

std::optional<std::string> commandes_du_job(std::string_view script) {
    size_t p = script.find(FIN_ENTETE);
    if (p == std::string_view::npos) return std::nullopt;
    return std::string(script.substr(p + FIN_ENTETE.size()));
}

bool meme_ligne(std::string_view commandes, std::string_view ligne) {
    return sans_fins_de_ligne(commandes) == sans_fins_de_ligne(ligne) && !sans_fins_de_ligne(ligne).empty();
}

AtSysteme::AtSysteme(systeme::Planificateur& planificateur, const systeme::Horloge& horloge)
    : planificateur_(planificateur), horloge_(horloge), abandonnes_(planificateur) {}

AtSysteme::~AtSysteme() {
    if (sondage_) planificateur_.annuler(*sondage_);
    courant_.reset();  // its pipes close with it
}

void AtSysteme::remettre(const std::string& heure, const std::string& ligne, FinAt fin) {
    soumettre([this, heure, ligne, fin = std::move(fin)] {
        // `at` tells why it refused on our standard error; its exit status
        // says whether the job was recorded.
        executer({"at", heure}, ligne, false, [this, fin](systeme::Resultat<Bilan> r) {
            if (!r) return terminer(fin, systeme::Echec{r.raison()});
            terminer(fin, fait_si_reussi("at", r->statut));
        });
    });
}

void AtSysteme::retirer(const std::string& heure, const std::string& ligne, FinAt fin) {
    soumettre([this, heure, ligne, fin = std::move(fin)] {
        executer({"atq"}, "", true, [this, heure, ligne, fin](systeme::Resultat<Bilan> r) {
            if (!r) return terminer(fin, systeme::Echec{r.raison()});
            if (!reussi(r->statut)) return terminer(fin, raison_statut("atq", r->statut));
            // This user's waiting jobs for that time (root's atq lists everyone's).
            const std::string moi = nom_utilisateur();
            std::vector<long> candidats;
            for (const JobAt& j : lire_atq(r->sortie))
                if (j.heure == heure && j.file == 'a' && j.utilisateur == moi) candidats.push_back(j.numero);
            examiner_jobs(std::move(candidats), {}, ligne, fin);
        });
    });
}

// Reads each candidate's commands with `at -c`, one after the other, and
// removes those that are exactly our line with one `atrm`.
void AtSysteme::examiner_jobs(std::vector<long> candidats, std::vector<long> nos_jobs, std::string ligne, FinAt fin) {
    if (candidats.empty()) {
        if (nos_jobs.empty()) return terminer(fin, systeme::Fait());
        std::vector<std::string> argv{"atrm"};
        for (long n : nos_jobs) argv.push_back(std::to_string(n));
        executer(std::move(argv), "", false, [this, fin](systeme::Resultat<Bilan> r) {
            if (!r) return terminer(fin, systeme::Echec{r.raison()});
            terminer(fin, fait_si_reussi("atrm", r->statut));
        });
        return;
    }
    const long numero = candidats.back();
    candidats.pop_back();
    executer({"at", "-c", std::to_string(numero)}, "", true,
             [this, numero, candidats = std::move(candidats), nos_jobs = std::move(nos_jobs), ligne,
              fin](systeme::Resultat<Bilan> r) mutable {
                 if (!r) return terminer(fin, systeme::Echec{r.raison()});
                 // A job that ran or went meanwhile is not ours to withdraw.
                 auto commandes = reussi(r->statut) ? commandes_du_job(r->sortie) : std::nullopt;
                 if (commandes && meme_ligne(*commandes, ligne)) nos_jobs.push_back(numero);
                 examiner_jobs(std::move(candidats), std::move(nos_jobs), std::move(ligne), fin);
             });
}

void AtSysteme::soumettre(std::function<void()> requete) {
    attente_.push_back(std::move(requete));
    if (occupe_) return;
    occupe_ = true;
    auto suivante = std::move(attente_.front());
    attente_.pop_front();
    suivante();
}

void AtSysteme::terminer(const FinAt& fin, const systeme::Fait& fait) {
    FinAt f = fin;  // `fin` may belong to the request that is being let go
    occupe_ = false;
    if (f) f(fait);
    if (!occupe_ && !attente_.empty()) {
        occupe_ = true;
        auto suivante = std::move(attente_.front());
        attente_.pop_front();
        suivante();
    }
}

void AtSysteme::executer(std::vector<std::string> argv, std::string entree, bool capturer, Suite suite) {
    Programme p;
    p.argv = std::move(argv);
    systeme::Descripteur son_entree, sa_sortie;  // the child's ends
    // Every pipe is closed before the suite runs: it may start the next program.
    auto echouer = [&](std::string raison) {
        p = Programme{};
        // The failure told is the one above; a close on the way adds nothing.
        static_cast<void>(son_entree.fermer());
        static_cast<void>(sa_sortie.fermer());
        suite(systeme::Echec{std::move(raison)});
    };
    int tube[2] = {-1, -1};
    if (::pipe2(tube, O_CLOEXEC) != 0) return echouer(std::strerror(errno));
    son_entree = systeme::Descripteur(tube[0]);
    p.entree = systeme::Descripteur(tube[1]);
    if (capturer) {
        if (::pipe2(tube, O_CLOEXEC) != 0) return echouer(std::strerror(errno));
        p.sortie = systeme::Descripteur(tube[0]);
        sa_sortie = systeme::Descripteur(tube[1]);
    }
    // With our own standard input or output closed, a pipe's end may already
    // be descriptor 0 or 1: it must then survive the exec.
    if (son_entree.get() == STDIN_FILENO) ::fcntl(son_entree.get(), F_SETFD, 0);
    if (sa_sortie.get() == STDOUT_FILENO) ::fcntl(sa_sortie.get(), F_SETFD, 0);
    systeme::Resultat<pid_t> pid = systeme::lancer_relie(p.argv, son_entree.get(), sa_sortie.get());
    if (!pid) return echouer(pid.raison());
    // Our copies of the child's ends: the child holds its own, and a failed
    // close of ours changes nothing for it.
    static_cast<void>(son_entree.fermer());
    static_cast<void>(sa_sortie.fermer());
    p.pid = *pid;
    p.suite = std::move(suite);
    ::fcntl(p.entree.get(), F_SETFL, O_NONBLOCK);
    if (p.sortie) ::fcntl(p.sortie.get(), F_SETFL, O_NONBLOCK);
    p.a_ecrire = std::move(entree);
    p.debut = horloge_.monotone();
    courant_ = std::move(p);
    // The line goes into the pipe at once: a program closed right after
    // arming still leaves `at` its whole job.
    sonder();
}

void AtSysteme::sonder() {
    if (courant_) {
        Programme& p = *courant_;
        ecrire_entree(p);
        lire_sortie(p);
        if (std::optional<systeme::Resultat<Bilan>> r = fin_du_programme(p)) {
            Suite suite = std::move(p.suite);
            courant_.reset();     // closes its pipes
            suite(std::move(*r));  // may start the next program
        }
    }
    surveiller();
}

void AtSysteme::ecrire_entree(Programme& p) {
    if (!p.entree) return;
    SansSigpipe garde;
    while (!p.a_ecrire.empty()) {
        ssize_t n = ::write(p.entree.get(), p.a_ecrire.data(), p.a_ecrire.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) break;
        // The reader has gone (EPIPE) or cannot be written: it gets no more.
        if (n < 0) p.a_ecrire.clear();
        if (n > 0) p.a_ecrire.erase(0, static_cast<size_t>(n));
    }
    // Everything is in the pipe (or the reader has gone): closing tells the
    // reader the end; a pipe loses nothing on a failed close.
    if (p.a_ecrire.empty()) static_cast<void>(p.entree.fermer());
}

void AtSysteme::lire_sortie(Programme& p) {
    char buf[4096];
    while (p.sortie) {
        ssize_t n = ::read(p.sortie.get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return;
        if (n <= 0) {
            static_cast<void>(p.sortie.fermer());  // the end of its output, or unreadable: nothing more to read either way
            return;
        }
        if (p.lu.size() < SORTIE_MAX) p.lu.append(buf, static_cast<size_t>(n));
    }
}

std::optional<systeme::Resultat<AtSysteme::Bilan>> AtSysteme::fin_du_programme(Programme& p) {
    systeme::Resultat<std::optional<int>> fin = systeme::fin_sans_attendre(p.pid);
    if (!fin || fin->has_value()) {
        // Ended, or not ours any more (then taken as a success, as ever).
        lire_sortie(p);  // what it wrote just before its end
        return systeme::Resultat<Bilan>(Bilan{fin ? **fin : 0, std::move(p.lu)});
    }
    if (horloge_.monotone() - p.debut > DELAI_MAX_MS / 1000.0 || ++p.sondages > 4 * DELAI_MAX_MS / PERIODE_MS) {
        ::kill(p.pid, SIGKILL);
        abandonnes_.ajouter(p.pid);
        return systeme::Resultat<Bilan>(
            systeme::Echec{p.argv[0] + " n'a pas fini en " + std::to_string(DELAI_MAX_MS / 1000) + " s"});
    }
    return std::nullopt;
}

void AtSysteme::surveiller() {
    if (sondage_ || !courant_) return;
    sondage_ = planificateur_.planifier(PERIODE_MS, [this] {
        sondage_.reset();
        sonder();
    });
}

}  // namespace timekeeping
