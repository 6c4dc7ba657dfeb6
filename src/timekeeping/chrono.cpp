#include "timekeeping/chrono.hpp"

#include <cmath>

namespace timekeeping {
namespace {

// Python-style floored modulo of a positive `m`: the result lies in [0, m).
double modulo(double x, double m) {
    double r = std::fmod(x, m);
    if (r < 0) r += m;
    if (!(r < m) || std::isnan(r)) r = 0;  // a tiny negative x rounds up to m
    return r;
}

// A small whole number from a double known to lie in (-10, 60), or 0.
int petit_entier(double v) { return std::isfinite(v) && std::fabs(v) < 100 ? static_cast<int>(v) : 0; }

std::string lecture(double minutes, int secondes, int dixiemes) {
    return "⏱ " + systeme::minutes_texte(minutes) + ":" + systeme::deux_chiffres(secondes) + "." + std::to_string(dixiemes);
}

}  // namespace

std::string lecture_chrono(double e) {
    int secondes = petit_entier(std::trunc(modulo(e, 60.0)));
    int dixiemes = petit_entier(std::trunc((e - std::trunc(e)) * 10.0));
    return lecture(std::floor(e / 60.0), secondes, dixiemes);
}

std::string lecture_chrono_pause(double e) {
    int secondes = petit_entier(std::floor(modulo(e, 60.0)));
    int dixiemes = petit_entier(std::floor(modulo(e, 1.0) * 10.0));
    return lecture(std::floor(e / 60.0), secondes, dixiemes);
}

Chronometre::Chronometre(Affichage& affichage, const systeme::Horloge& horloge, systeme::Planificateur& planificateur, VueChrono& vue)
    : affichage_(affichage), horloge_(horloge), planificateur_(planificateur), vue_(vue) {}

Chronometre::~Chronometre() { annuler_et_oublier(planificateur_, etat_.chrono_job); }

void Chronometre::chrono() {
    if (etat_.chrono_en_cours) {
        etat_.chrono_en_cours = false;
        annuler_et_oublier(planificateur_, etat_.chrono_job);
        etat_.chrono_ecoule += horloge_.monotone() - etat_.chrono_depart;
        // The look is left as the ticks set it.
        affichage_.remplacer(lecture_chrono_pause(etat_.chrono_ecoule));
        return;
    }
    vue_.chrono_demarre();
    etat_.chrono_en_cours = true;
    etat_.chrono_depart = horloge_.monotone();
    maj_chrono();  // the reading shows within the same press
}

void Chronometre::maj_chrono() {
    if (!etat_.chrono_en_cours) return;
    const double e = etat_.chrono_ecoule + (horloge_.monotone() - etat_.chrono_depart);
    affichage_.ecrire(Affichage::Aspect::chrono, lecture_chrono(e));
    etat_.chrono_job = planificateur_.planifier(PERIODE_CHRONO_MS, [this] { maj_chrono(); });
}

void Chronometre::reset_chrono() {
    etat_.chrono_en_cours = false;
    etat_.chrono_depart = 0;
    etat_.chrono_ecoule = 0;
    annuler_et_oublier(planificateur_, etat_.chrono_job);
}

}  // namespace timekeeping
