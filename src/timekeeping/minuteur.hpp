// The countdown timer: one button whose label shows the stored duration; a
// press reads a duration from the display field (minutes.seconds,
// minutes:seconds or seconds), pauses or resumes; the time left is written
// every 500 ms, computed afresh on the clock that never jumps; at the end the field
// shows "Temps écoulé !" in the alert look with the alarm sound, and "0" in
// the normal look 3 s later. The duration of the last new start is kept in
// ~/.config/vornicelle/minuteur.cfg.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sound/sons.hpp"
#include "systeme/horloge.hpp"
#include "systeme/planificateur.hpp"
#include "timekeeping/affichage.hpp"

namespace timekeeping {

inline constexpr std::int64_t DUREE_DEFAUT = 195;  // 3 min 15 s
inline constexpr int PERIODE_MINUTEUR_MS = 500;
inline constexpr int DELAI_RETABLIR_MS = 3000;

// The longest duration we run, in seconds (about 31,700 years). Up to it,
// the end time (now + duration) is held as a double to better than a
// millisecond and every whole-second count fits in 64 bits with room to
// spare. A longer duration, or digits beyond any 64-bit integer, is read
// like any unreadable number: the default duration runs. A longer value in
// the duration file counts as no stored duration.
inline constexpr std::int64_t DUREE_MAX = 1'000'000'000'000;

inline constexpr const char* TEXTE_FIN = "Temps écoulé !";

struct EtatMinuteur {
    bool minuteur_en_cours = false;
    double minuteur_fin = 0;             // end time while running, on Horloge::monotone
    std::int64_t minuteur_duree = 0;     // stored duration; <= 0: none stored
    std::int64_t minuteur_restant = 0;   // held for a resume; <= 0: nothing held
    std::optional<systeme::Job> minuteur_job;  // latest scheduled tick
    bool non_enregistre = false;         // the last save of the duration failed
};

// The field holds a number: its digits, ":" and "." are neither empty nor
// exactly "0", and it is neither the countdown's own reading (no "⏳") nor
// the stopwatch's (no "⏱").
bool est_un_nombre(std::string_view champ);

// The duration of a new start, in whole seconds, from the field's text:
// "m:s" or "m.s" (exactly two non-empty runs of digits, the seconds may
// exceed 59), or plain seconds; with no digit, ":" or "." (or a lone "0"),
// the stored duration when one is stored, else 195; the same for the
// stopwatch's reading ("⏱") and the countdown's own ("⏳"); 195 for
// anything else.
std::int64_t duree_demandee(std::string_view champ, std::int64_t minuteur_duree);

// The button label: D / 60 "." D % 60 on two digits, D being the stored
// duration, or 195 when none is stored. 195 gives "3.15".
std::string etiquette_minuteur(std::int64_t minuteur_duree);

// "⏳ MM.SS" for a positive time left, minutes zero-filled to two digits.
std::string lecture_minuteur(double restant);

// The duration file's content: white space around an optional sign and
// decimal ASCII digits. Nothing for anything else (an ill-formed UTF-8 byte
// included, wherever it stands), or beyond DUREE_MAX.
std::optional<std::int64_t> lire_duree_stockee(std::string_view contenu);

// A count of seconds cut toward zero, kept within +-DUREE_MAX whatever the
// clock says (a NaN counts as 0), so that it always fits.
std::int64_t secondes_entieres(double s);

// What the countdown needs of the window around it.
class VueMinuteur {
public:
    virtual ~VueMinuteur() = default;
    // Destroys the countdown button and builds it anew, labelled with the
    // stored duration; called at every new start, from within the old
    // button's own press.
    virtual void creer_bouton_minuteur() = 0;
};

class Minuteur {
public:
    // `home` is the user's home directory, read once here.
    Minuteur(Affichage& affichage, const systeme::Horloge& horloge, systeme::Planificateur& planificateur, sound::Sons& sons,
             const std::string& home, VueMinuteur& vue);
    Minuteur(const Minuteur&) = delete;
    Minuteur& operator=(const Minuteur&) = delete;
    ~Minuteur();

    // The button's action: starts, pauses or resumes.
    void minuteur();
    // The tick: the time left, or the end.
    void maj_minuteur();
    // "0" in the normal look, whatever the field holds.
    void retablir();
    // Stops the countdown and re-arms it with the stored duration.
    void reset_minuteur();
    // Loads the stored duration (0 when there is none to read).
    void charger_minuteur();
    // Writes the stored duration; a failure prints nothing, but for anything
    // other than a plain file in the file's place (one line on standard
    // error), and shows in the button's tooltip.
    void sauvegarder_minuteur();

    // A running countdown pauses exactly as a press would: not running,
    // the whole seconds left held, the pending tick cancelled. Nothing
    // happens when it is not running. The stopwatch's start calls it.
    void suspendre();

    std::string etiquette() const { return etiquette_minuteur(etat_.minuteur_duree); }
    // The button's tooltip: " Minuterie ", and a word that the duration
    // will not survive a restart when its last save failed.
    std::string infobulle() const { return etat_.non_enregistre ? " Minuterie (non enregistré) " : " Minuterie "; }
    const EtatMinuteur& etat() const { return etat_; }

    // ~/.config/vornicelle and the duration file in it.
    const std::string& config_dir() const { return config_dir_; }
    const std::string& minuteur_file() const { return minuteur_file_; }

private:
    void nouveau_depart(std::int64_t duree);

    Affichage& affichage_;
    const systeme::Horloge& horloge_;
    systeme::Planificateur& planificateur_;
    sound::Sons& sons_;
    VueMinuteur& vue_;
    std::string home_;
    std::string config_dir_;     // CONFIG_DIR
    std::string minuteur_file_;  // MINUTEUR_FILE
    EtatMinuteur etat_;
    // The timers hold this weakly: once the countdown is gone, a restore
    // still pending does nothing.
    std::shared_ptr<Minuteur*> vivant_;
};

}  // namespace timekeeping
