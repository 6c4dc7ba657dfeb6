#include "timekeeping/minuteur.hpp"

#include <cmath>
#include <limits>

#include "systeme/fichiers.hpp"
#include "unicode/lecture.hpp"

namespace timekeeping {
namespace {

// The duration file, from the home folder down.
constexpr const char* FICHIER_DANS_HOME = ".config/vornicelle/minuteur.cfg";

// The field's decimal digits (any script), ":" and ".", in order, as they
// stand; ill-formed bytes are skipped. Trimming the field's white space first
// would change nothing here.
std::u32string texte_propre(std::string_view champ) {
    std::u32string r;
    for (char32_t c : unicode::points_tolerants(champ))
        if (c == U':' || c == U'.' || unicode::est_chiffre(c)) r.push_back(c);
    return r;
}

// A non-empty run of decimal digits as a whole number; nothing for anything
// else or for a value beyond 64 bits.
std::optional<std::int64_t> lire_chiffres_int64(std::u32string_view s) {
    const auto v = unicode::lire_chiffres(s, std::numeric_limits<std::int64_t>::max());
    if (!v) return std::nullopt;
    return static_cast<std::int64_t>(*v);
}

// "a<sep>b" with exactly two runs of digits: a * 60 + b.
std::optional<std::int64_t> minutes_secondes(std::u32string_view s, char32_t sep) {
    size_t i = s.find(sep);
    std::u32string_view apres = s.substr(i + 1);
    if (apres.find(sep) != std::u32string_view::npos) return std::nullopt;
    auto m = lire_chiffres_int64(s.substr(0, i));
    auto sec = lire_chiffres_int64(apres);
    if (!m || !sec) return std::nullopt;
    constexpr auto MAX = std::numeric_limits<std::int64_t>::max();
    if (*m > (MAX - *sec) / 60) return std::nullopt;
    return *m * 60 + *sec;
}

}  // namespace

bool est_un_nombre(std::string_view champ) {
    std::u32string propre = texte_propre(champ);
    // The countdown's own reading, and the stopwatch's (which holds its
    // paused remainder's place), are not numbers for a press.
    return !propre.empty() && propre != U"0" && champ.find("⏳") == std::string_view::npos &&
           champ.find("⏱") == std::string_view::npos;
}

std::int64_t duree_demandee(std::string_view champ, std::int64_t minuteur_duree) {
    std::u32string propre = texte_propre(champ);
    std::optional<std::int64_t> d;
    // Neither the stopwatch's reading nor the countdown's own (a pause with
    // less than a second left holds nothing, and leaves "⏳ 00.00" in the
    // field) is a duration: the stored one runs again, as for an empty
    // field, and stays stored.
    if (champ.find("⏱") != std::string_view::npos || champ.find("⏳") != std::string_view::npos)
        return minuteur_duree > 0 ? minuteur_duree : DUREE_DEFAUT;
    if (propre.find(U':') != std::u32string::npos)
        d = minutes_secondes(propre, U':');
    else if (propre.find(U'.') != std::u32string::npos)
        d = minutes_secondes(propre, U'.');
    else if (!propre.empty() && propre != U"0")
        d = lire_chiffres_int64(propre);
    else
        return minuteur_duree > 0 ? minuteur_duree : DUREE_DEFAUT;
    // Unreadable, or too long to run (see DUREE_MAX): the default.
    return d && *d <= DUREE_MAX ? *d : DUREE_DEFAUT;
}

using systeme::deux_chiffres;
using systeme::minutes_texte;

std::string etiquette_minuteur(std::int64_t minuteur_duree) {
    std::int64_t d = minuteur_duree > 0 ? minuteur_duree : DUREE_DEFAUT;
    return std::to_string(d / 60) + "." + deux_chiffres(d % 60);
}

std::string lecture_minuteur(double restant) {
    double secondes = std::floor(std::fmod(restant, 60.0));
    if (!std::isfinite(secondes)) secondes = 0;
    return "⏳ " + minutes_texte(std::floor(restant / 60.0)) + "." + deux_chiffres(static_cast<std::int64_t>(secondes));
}

std::optional<std::int64_t> lire_duree_stockee(std::string_view contenu) {
    // An ill-formed byte anywhere makes the whole content no duration: it is
    // not skipped, which would read "4\xFF2" as 42.
    constexpr unicode::ReglesEntier REGLES{-DUREE_MAX, DUREE_MAX, unicode::ChiffresAdmis::ascii,
                                           unicode::BlancsAdmis::autour};
    return unicode::lire_entier(contenu, REGLES);
}

std::int64_t secondes_entieres(double s) {
    if (std::isnan(s)) return 0;
    double t = std::trunc(s);
    if (t > static_cast<double>(DUREE_MAX)) return DUREE_MAX;
    if (t < -static_cast<double>(DUREE_MAX)) return -DUREE_MAX;
    return static_cast<std::int64_t>(t);
}

Minuteur::Minuteur(Affichage& affichage, const systeme::Horloge& horloge, systeme::Planificateur& planificateur, sound::Sons& sons,
                   const std::string& home, VueMinuteur& vue)
    : affichage_(affichage),
      horloge_(horloge),
      planificateur_(planificateur),
      sons_(sons),
      vue_(vue),
      home_(home),
      config_dir_(home + "/.config/vornicelle"),
      minuteur_file_(config_dir_ + "/minuteur.cfg"),
      vivant_(std::make_shared<Minuteur*>(this)) {}

Minuteur::~Minuteur() { annuler_et_oublier(planificateur_, etat_.minuteur_job); }

void Minuteur::minuteur() {
    const std::string champ = affichage_.texte();
    // A number in the field drops whatever was held: it will be a new start.
    if (est_un_nombre(champ)) {
        etat_.minuteur_restant = 0;
        annuler_et_oublier(planificateur_, etat_.minuteur_job);
    }
    if (etat_.minuteur_en_cours) {
        suspendre();  // the field keeps whatever it shows
        return;
    }
    if (etat_.minuteur_restant > 0) {
        // Resume; the stored duration, the file and the button stay.
        etat_.minuteur_en_cours = true;
        etat_.minuteur_fin = horloge_.monotone() + static_cast<double>(etat_.minuteur_restant);
        etat_.minuteur_restant = 0;
        maj_minuteur();
        return;
    }
    nouveau_depart(duree_demandee(champ, etat_.minuteur_duree));
}

void Minuteur::suspendre() {
    if (!etat_.minuteur_en_cours) return;
    etat_.minuteur_en_cours = false;
    // Less than a second left, or past the end: nothing is held.
    etat_.minuteur_restant = secondes_entieres(etat_.minuteur_fin - horloge_.monotone());
    annuler_et_oublier(planificateur_, etat_.minuteur_job);
}

void Minuteur::nouveau_depart(std::int64_t duree) {
    etat_.minuteur_duree = duree;
    etat_.minuteur_fin = horloge_.monotone() + static_cast<double>(duree);
    etat_.minuteur_en_cours = true;
    sauvegarder_minuteur();
    vue_.creer_bouton_minuteur();
    // A duration of 0 ends right here, within the same press.
    maj_minuteur();
}

void Minuteur::maj_minuteur() {
    const double restant = etat_.minuteur_fin - horloge_.monotone();
    if (!(restant > 0)) {
        etat_.minuteur_en_cours = false;
        annuler_et_oublier(planificateur_, etat_.minuteur_job);
        affichage_.ecrire(Affichage::Aspect::alerte, TEXTE_FIN);
        sons_.joue_son("alarme");
        // Never cancelled: it writes "0" over whatever the field then holds.
        std::weak_ptr<Minuteur*> w = vivant_;
        planificateur_.planifier(DELAI_RETABLIR_MS, [w] {
            if (auto m = w.lock()) (*m)->retablir();
        });
        return;
    }
    affichage_.ecrire(Affichage::Aspect::chrono, lecture_minuteur(restant));
    std::weak_ptr<Minuteur*> w = vivant_;
    etat_.minuteur_job = planificateur_.planifier(PERIODE_MINUTEUR_MS, [w] {
        if (auto m = w.lock()) (*m)->maj_minuteur();
    });
}

void Minuteur::retablir() {
    affichage_.ecrire(Affichage::Aspect::normal, "0");
}

void Minuteur::reset_minuteur() {
    etat_.minuteur_en_cours = false;
    etat_.minuteur_restant = etat_.minuteur_duree;
    annuler_et_oublier(planificateur_, etat_.minuteur_job);
}

void Minuteur::charger_minuteur() {
    etat_.minuteur_duree = 0;
    // No duration file is ever longer than a state file may be: a longer one
    // is not one (told on standard error).
    std::optional<std::string> contenu = systeme::lire_fichier({home_, FICHIER_DANS_HOME});
    if (contenu) etat_.minuteur_duree = lire_duree_stockee(*contenu).value_or(0);
}

void Minuteur::sauvegarder_minuteur() {
    // ~/.config and its vornicelle folder are made when missing, one at a
    // time, and the file is replaced whole through a fresh file: from the
    // home folder down, our own links are followed (a linked file stays a
    // link), anyone else's is refused, a read-only file is kept, and
    // anything but a plain file is left as it is (told on standard error).
    // Any other failure (a full disk, a size limit) leaves the old file as
    // it was and shows in the button's tooltip.
    etat_.non_enregistre = !systeme::remplacer_fichier({home_, FICHIER_DANS_HOME}, std::to_string(etat_.minuteur_duree),
                                                      systeme::Existant::remplace, systeme::Dossiers::crees);
}

}  // namespace timekeeping
