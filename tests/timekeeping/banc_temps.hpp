// A stopwatch and a countdown on a display in memory, a settable clock,
// virtual timers and recorded sounds; HOME is a fresh temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "disque.hpp"
#include "fakes.hpp"
#include "timekeeping/chrono.hpp"
#include "timekeeping/minuteur.hpp"

namespace test {

// The fixed clock, plus `pas` seconds at every reading, so that time passes
// inside a press as it does for real.
class HorlogeQuiAvance final : public systeme::Horloge {
public:
    explicit HorlogeQuiAvance(HorlogeFixe& fixe) : fixe_(fixe) {}
    double maintenant() const override {
        fixe_.secondes += pas;
        return fixe_.maintenant();
    }
    double monotone() const override {
        fixe_.secondes += pas;
        return fixe_.monotone();
    }
    systeme::HeureLocale locale() const override { return fixe_.locale(); }
    double pas = 0;

private:
    HorlogeFixe& fixe_;
};

class BancTemps : public ::testing::Test {
protected:
    // What the display's clear and reset do around the two resets.
    void effacer() {
        chrono.reset_chrono();
        minuteur.reset_minuteur();
        ecran.contenu.clear();
    }
    void reinitialiser() {
        effacer();
        ecran.ecrire(timekeeping::Affichage::Aspect::normal, "0");
    }
    // A press on the countdown button with `champ` in the field.
    void presser_minuteur(const std::string& champ) {
        ecran.contenu = champ;
        minuteur.minuteur();
    }
    std::string fichier() const {
        return lire(minuteur.minuteur_file(), "<absent>");
    }
    void ecrire_fichier(const std::string& contenu) {
        std::filesystem::create_directories(minuteur.config_dir());
        std::ofstream(minuteur.minuteur_file(), std::ios::binary) << contenu;
    }
    const timekeeping::EtatMinuteur& m() const { return minuteur.etat(); }
    const timekeeping::EtatChrono& c() const { return chrono.etat(); }
    std::size_t ticks_chrono() const { return planificateur.en_attente(timekeeping::PERIODE_CHRONO_MS); }
    std::size_t ticks_minuteur() const { return planificateur.en_attente(timekeeping::PERIODE_MINUTEUR_MS); }
    std::size_t retablissements() const { return planificateur.en_attente(timekeeping::DELAI_RETABLIR_MS); }

    DossierTemporaire temporaire{"temps"};
    std::filesystem::path home = temporaire.chemin();
    HorlogeFixe fixe;
    HorlogeQuiAvance horloge{fixe};
    PlanificateurVirtuel planificateur{&fixe};
    SonsEnregistres sons;
    AffichageMemoire ecran;
    std::vector<std::string> boutons;  // the label of every rebuilt button
    // The view of both, as the window's: it records the countdown button's
    // label at every rebuild, and the stopwatch's start pauses the countdown.
    class Vue final : public timekeeping::VueChrono, public timekeeping::VueMinuteur {
    public:
        explicit Vue(BancTemps& banc) : banc_(banc) {}
        void chrono_demarre() override { banc_.minuteur.suspendre(); }
        void creer_bouton_minuteur() override { banc_.boutons.push_back(banc_.minuteur.etiquette()); }

    private:
        BancTemps& banc_;
    } vue{*this};
    timekeeping::Minuteur minuteur{ecran, horloge, planificateur, sons, home.string(), vue};
    timekeeping::Chronometre chrono{ecran, horloge, planificateur, vue};
};

}  // namespace test
