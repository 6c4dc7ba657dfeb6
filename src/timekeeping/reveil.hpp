// The alarm clock: armed or not, the alarm time, the check once a second
// that rings in the alarm minute, the state file in the working directory,
// and the job handed to `at` at each arming.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "look/palette.hpp"
#include "sound/sons.hpp"
#include "systeme/horloge.hpp"
#include "systeme/planificateur.hpp"
#include "systeme/resultat.hpp"
#include "timekeeping/affichage.hpp"
#include "timekeeping/at.hpp"

namespace timekeeping {

// The state file the program uses. Relative on purpose: the state lives in
// the current working directory.
inline constexpr const char* REVEIL_FILE = "vornicelle_reveil.txt";
inline constexpr int DELAI_REVEIL_MS = 1000;

struct HeureReveil {
    int heure = 7;
    int minute = 0;
    friend bool operator==(HeureReveil, HeureReveil) = default;
};

// The alarm's state. The state file holds `actif` and `heure`; the rest
// lives only as long as the program.
struct EtatReveil {
    bool actif = false;
    HeureReveil heure;
    std::optional<systeme::Job> reveil_job;  // the next check while armed
    // The clock face's minute (HeureLocale::minutes_du_cadran) at this
    // arming's previous check.
    std::optional<long long> minute_verifiee;
    bool non_enregistre = false;     // the last save of the state file failed
    bool sans_tache_at = false;      // the job of the last save was not recorded by `at`
    unsigned sauvegardes = 0;        // saves so far: the hand-over of an older one no longer counts
    bool question_en_cours = false;  // the close question is showing
};

// HH, `separateur`, MM: 0 to 9 get a leading zero ("07:30").
std::string texte_heure_reveil(HeureReveil h, char separateur);

// The time typed in the display field (7.30, 07:30, ⏰ 07:30 ...), or
// nothing when it cannot be used.
std::optional<HeureReveil> lire_heure_saisie(std::string_view texte);

// The state file's content "1,7,30", and back. Reading gives nothing for a
// malformed content, and for a time that is none (an hour beyond 0 to 23,
// a minute beyond 0 to 59): such a state is no alarm.
std::string texte_etat_reveil(const EtatReveil& etat);
std::optional<EtatReveil> lire_etat_reveil(std::string_view contenu);

// Writes `contenu` as the whole of file `nom`: through a fresh file in the
// same folder renamed over it, or in place where no such file can be made
// there. Done, or the reason of the failure.
systeme::Fait ecrire_fichier_reveil(const std::string& nom, std::string_view contenu);

// What the alarm needs of the window around it.
class VueReveil {
public:
    virtual ~VueReveil() = default;
    virtual void titre(const std::string& titre) = 0;
    // Destroys the alarm button and builds it anew from the current state.
    virtual void creer_bouton_reveil() = 0;
    // The modal yes/no question; true for yes.
    virtual bool question(const std::string& titre, const std::string& message) = 0;
};

class Reveil {
public:
    // `fichier` is the state file (the program's: REVEIL_FILE), and
    // `ressources` where the job finds "alarme.wav". `at` is the system's
    // scheduler, which receives the job at each arming and gives it back at
    // a disarming; without one, the real `at` (AtSysteme on the alarm's own
    // timers).
    Reveil(Affichage& affichage, const systeme::Horloge& horloge, systeme::Planificateur& planificateur, sound::Sons& sons,
           std::string nom_appli, std::string fichier, sound::Ressources ressources, VueReveil& vue,
           ServiceAt* at = nullptr);
    Reveil(const Reveil&) = delete;
    Reveil& operator=(const Reveil&) = delete;
    ~Reveil();

    // The alarm button's action: disarms when armed, else reads a time from
    // the display field and arms.
    void reveil();
    // Rings in the alarm minute, or when the clock's face went past the
    // alarm minute since the previous check (summer time, the wall clock
    // set forward, a suspend: by up to a day); otherwise checks again in a
    // second.
    void verifier_reveil();
    // Writes the state file; when armed, hands the job to `at`. A failure of
    // either is reported on standard output and, while the alarm stays armed,
    // shown in the title and the tooltip. The hand-over ends later, from the
    // event loop: when a newer save (arming, disarming, ringing) came
    // meanwhile, its end changes nothing on screen.
    void sauvegarder_reveil();
    // Start-up: reads the state file; checks at once when it says armed;
    // builds the button unless the file was missing or malformed.
    void charger_reveil();
    // The close request: true when the window may go (not armed, or the
    // user said yes).
    bool confirmer_fermeture();

    const EtatReveil& etat() const { return etat_; }
    bool reveil_actif() const { return etat_.actif; }
    HeureReveil reveil_heure() const { return etat_.heure; }
    const std::optional<systeme::Job>& reveil_job() const { return etat_.reveil_job; }

    // The button's label HH.MM and its colour.
    std::string texte_bouton() const { return texte_heure_reveil(etat_.heure, '.'); }
    const char* couleur_bouton() const { return etat_.actif ? look::REVEIL_ACTIF : look::REVEIL_INACTIF; }
    // The button's tooltip: " Réveil ", or, while armed with a state that
    // could not be saved, a word that it will not survive a restart, or, with
    // a job that `at` did not record, a word that it will not ring once the
    // window is closed; once disarmed with a state that could not be saved,
    // a word that the next start will arm it again.
    std::string infobulle() const;
    // The window title for the current state: "Réveil à HH:MM" while armed,
    // the program's name otherwise, each followed by the same words as the
    // tooltip.
    std::string titre() const;
    // `at` did not record the job of the last save.
    bool sans_tache_at() const { return etat_.sans_tache_at; }

private:
    void sonner();
    // " (non enregistré)" or " (sans tâche at)" after the alarm time in the
    // title and the tooltip while armed, " (désarmement non enregistré)"
    // once disarmed, or nothing. A state that could not be saved is handed
    // to no `at`: the first says it all.
    std::string marque() const;
    // Sets the window title to titre() when it shows something else.
    void montrer_titre();
    // The end of the hand-over made by save number `sauvegarde`.
    void fin_remise(unsigned sauvegarde, const systeme::Fait& remise);
    // The job line for `at`, and the withdrawal of the jobs that carry it.
    std::string ligne_job() const;
    void retirer_jobs();

    Affichage& affichage_;
    const systeme::Horloge& horloge_;
    systeme::Planificateur& planificateur_;
    sound::Sons& sons_;
    std::string nom_appli_;
    std::string fichier_;
    sound::Ressources ressources_;
    VueReveil& vue_;
    EtatReveil etat_;
    std::string titre_montre_;  // the title last set, "" before any
    std::unique_ptr<AtSysteme> at_systeme_;  // when no scheduler is given
    ServiceAt* at_;
    // Seen by the ends of hand-overs, which may come after the alarm is gone.
    std::shared_ptr<Reveil*> vivant_;
};

}  // namespace timekeeping
