#include "fonctions.hpp"

#include <sys/random.h>

#include <cassert>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "nombre.hpp"

namespace calc {
namespace {

constexpr std::string_view ERREUR = "Erreur";
constexpr std::string_view ERREUR_NEGATIF = "E: <0";
constexpr std::string_view ERREUR_NON_POSITIF = "E: \u2264 0";
constexpr std::string_view ERREUR_SOUS_UN = "Erreur < 1";

// The error text of a key, and whether its failure is heard.
Sortie echec(Fonction f) {
    switch (f) {
        case Fonction::racine:
            return {std::string(ERREUR_NEGATIF), true};
        case Fonction::ln:
        case Fonction::log10:
            return {std::string(ERREUR_NON_POSITIF), true};
        case Fonction::carre:
        case Fonction::sinus:
        case Fonction::cosinus:
            break;
    }
    return {std::string(ERREUR), false};
}

}  // namespace

std::optional<double> valeur_fonction(Fonction f, double x) {
    if (std::isnan(x)) return x;  // the same NaN, whatever the key
    switch (f) {
        case Fonction::carre: {
            const double r = std::pow(std::fabs(x), 2.0);
            if (std::isinf(r) && std::isfinite(x)) return std::nullopt;
            return r;
        }
        case Fonction::racine:
            if (x < 0) return std::nullopt;  // -0.0 is not below zero: its root is -0.0
            return std::sqrt(x);
        case Fonction::ln:
            if (x <= 0) return std::nullopt;
            return std::log(x);
        case Fonction::log10:
            if (x <= 0) return std::nullopt;
            return std::log10(x);
        case Fonction::sinus:
            if (std::isinf(x)) return std::nullopt;
            return std::sin(x);
        case Fonction::cosinus:
            if (std::isinf(x)) return std::nullopt;
            return std::cos(x);
    }
    assert(false && "every key is handled above");
    return std::nullopt;
}

int decimales(Fonction f) { return f == Fonction::carre ? 2 : 4; }

Sortie appliquer_fonction(Fonction f, std::string_view texte, Unite unite) {
    std::optional<double> x = lire_nombre(texte);
    if (!x) return echec(f);
    const bool angle = f == Fonction::sinus || f == Fonction::cosinus;
    if (angle && unite == Unite::degres && !std::isnan(*x)) *x *= DEGRES_EN_RADIANS;
    std::optional<double> r = valeur_fonction(f, *x);
    if (!r) return echec(f);
    return {texte_nombre(arrondir(Nombre(*r), decimales(f))), false};
}

std::string texte_pi() { return texte_nombre(arrondir(Nombre(std::numbers::pi), 4)); }

void HasardGmp::semer() {
    gmp_randinit_default(etat_);
    unsigned char octets[32];
    std::size_t lus = 0;
    while (lus < sizeof octets) {
        ssize_t n = getrandom(octets + lus, sizeof octets - lus, 0);
        if (n > 0) {
            lus += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            break;
        }
    }
    mpz_class graine;
    mpz_import(graine.get_mpz_t(), lus, 1, 1, 0, 0, octets);
    if (lus < sizeof octets) {
        // No kernel source: the clock is the best that is left.
        graine ^= mpz_class(static_cast<unsigned long>(
            std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    }
    gmp_randseed(etat_, graine.get_mpz_t());
    pret_ = true;
}

HasardGmp::HasardGmp(unsigned long graine) : pret_(true) {
    gmp_randinit_default(etat_);
    gmp_randseed_ui(etat_, graine);
}

HasardGmp::~HasardGmp() {
    if (pret_) gmp_randclear(etat_);
}

mpz_class HasardGmp::tirer(const mpz_class& n) {
    if (!pret_) semer();
    mpz_class r;
    mpz_urandomm(r.get_mpz_t(), etat_, n.get_mpz_t());
    return r;
}

Sortie tirer_hasard(std::string_view texte, SourceHasard& source) {
    const Sortie erreur{std::string(ERREUR), true};
    std::optional<double> x = lire_nombre(texte);
    if (!x) return erreur;
    double v = *x;
    if (v == 0) v = 6;  // the default die, for either zero
    if (v < 1) return {std::string(ERREUR_SOUS_UN), true};  // -inf included
    // A NaN has no whole part. Neither has +inf: a press on it fails in the
    // same way rather than leaving the field as it was without a word. This
    // is a deliberate choice.
    if (!std::isfinite(v)) return erreur;
    mpz_class n;
    mpz_set_d(n.get_mpz_t(), v);  // exact: the fraction is cut off
    mpz_class r = source.tirer(n) + 1;
    return {texte_nombre(Nombre(std::move(r))), false};
}

}  // namespace calc
