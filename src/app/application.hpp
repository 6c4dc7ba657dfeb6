// The program's one window: start-up, the grid of controls, the date line,
// the link label and the close request. Owns every feature's state.
#pragma once

#include <string>

#include "acces/accessibilite.hpp"
#include "acces/modele.hpp"
#include "app/bouton_reveil.hpp"
#include "app/boutons_temps.hpp"
#include "app/clavier.hpp"
#include "app/ecran.hpp"
#include "app/touches_fonction.hpp"
#include "core/calculatrice.hpp"
#include "sound/sons.hpp"
#include "systeme/horloge.hpp"
#include "systeme/planificateur.hpp"
#include "systeme/processus.hpp"
#include "timekeeping/chrono.hpp"
#include "timekeeping/minuteur.hpp"
#include "timekeeping/reveil.hpp"
#include "tk/interp.hpp"
#include "widgets/echelle.hpp"

namespace app {

// VORNICELLE_VERSION comes from the project's version in the build.
inline constexpr const char* nom_appli = "Vornicelle " VORNICELLE_VERSION;
inline constexpr const char* HOTE_SITE = "vornicelle.example.org";
inline constexpr const char* PAGE_SITE = "https://vornicelle.example.org/telechargement/";

// What the program uses from the outside world; tests pass their own.
struct Services {
    systeme::Horloge& horloge;
    systeme::Planificateur& planificateur;
    sound::Sons& sons;
    systeme::Enfants& enfants;  // children that are started and not waited for
    std::string home;       // the user's home directory
    std::string fichier_reveil;  // the alarm's state file
    sound::Ressources donnees;     // where the packaged data files are found
    std::string icone_installee = {};  // the icon the package installs; empty: none
    Question question = {};  // the close question while an alarm is armed; empty: Tk's own box
};

class Application : protected core::RemiseTemps {
public:
    Application(const tk::Interp& interp, Services services);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

    // Builds the window and every control, in the start-up order; the
    // caller then runs the event loop.
    void demarrer();

    void afficher_date();
    void ouvrir_page();
    void fermer_application();

    Ecran& ecran() { return ecran_; }
    timekeeping::Chronometre& chrono() { return chrono_; }
    timekeeping::Minuteur& minuteur() { return minuteur_; }
    BoutonsTemps& boutons_temps() { return boutons_temps_; }
    core::Calculatrice& calculatrice() { return calculatrice_; }
    Clavier& clavier() { return clavier_; }
    timekeeping::Reveil& reveil() { return reveil_; }
    BoutonReveil& bouton_reveil() { return bouton_reveil_; }
    TouchesFonction& touches_fonction() { return touches_fonction_; }
    acces::Modele& modele() { return modele_; }

protected:
    // The display's clear and reset: the stopwatch's reset, then the
    // countdown's.
    void reset_chrono() override { chrono_.reset_chrono(); }
    void reset_minuteur() override { minuteur_.reset_minuteur(); }

private:
    void installer_icone();
    // Reads the PNG at `chemin` and makes it the default icon.
    tk::Resultat icone(const std::string& chemin);

    const tk::Interp& interp_;
    Services services_;
    // The desktop's scale, read before anything is built; every control
    // takes its sizes from it.
    widgets::Echelle echelle_;
    // The controls as screen readers are told of them, filled as they are built.
    acces::Modele modele_;
    Ecran ecran_;
    // The views of the three timekeeping features: the stopwatch and
    // countdown buttons of row 7, the alarm button with the window title.
    BoutonsTemps boutons_temps_{interp_, chrono_, minuteur_, echelle_, &modele_};
    BoutonReveil bouton_reveil_{interp_, reveil_, services_.question, echelle_, &modele_};
    // The three features, each given its view at construction. Built after
    // their views, they are destroyed before them.
    timekeeping::Minuteur minuteur_{ecran_, services_.horloge, services_.planificateur, services_.sons, services_.home,
                              boutons_temps_};
    timekeeping::Chronometre chrono_{ecran_, services_.horloge, services_.planificateur, boutons_temps_};
    timekeeping::Reveil reveil_{ecran_, services_.horloge, services_.planificateur, services_.sons, nom_appli,
                          services_.fichier_reveil, services_.donnees, bouton_reveil_};
    // The calculator's rules on the field, which the keys call.
    core::Calculatrice calculatrice_{ecran_, *this, services_.sons};
    Clavier clavier_{interp_, calculatrice_, echelle_, &modele_};  // the keypad and the keyboard mapping
    // The angle-unit selector, the keys of rows 5 and 6 and the die button.
    TouchesFonction touches_fonction_{interp_, calculatrice_, echelle_, &modele_};
    std::optional<systeme::Job> date_job_;
    // The bridge to screen readers, when the desktop wants one; gone first.
    acces::Accessibilite acces_{interp_, modele_, services_.planificateur};
};

}  // namespace app
