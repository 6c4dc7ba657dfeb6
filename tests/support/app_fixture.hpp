// The whole application built on real Tk in a real X server, with a fixed
// clock, virtual timers and the fake programs of fake-bin/ first on PATH.
// HOME, the data folder and the alarm's state file's folder are a fresh
// temporary folder; the working directory is left as it is.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/application.hpp"
#include "disque.hpp"
#include "environnement.hpp"
#include "fakes.hpp"
#include "tk_fixture.hpp"

namespace test {

// The children of this process, by state letter (R, S, Z, ...).
std::vector<char> etats_enfants();
// Waits (up to about 5 s) until every child of this process has ended (is a
// zombie or gone), without collecting any; tells whether they all have.
bool enfants_tous_finis();

// The application, recording the display's resets of the stopwatch
// ("chrono") and of the countdown ("minuteur") in `remises` before doing
// them.
class ApplicationSuivie final : public app::Application {
public:
    ApplicationSuivie(const tk::Interp& interp, app::Services services, std::vector<std::string>& remises)
        : Application(interp, std::move(services)), remises_(remises) {}

protected:
    void reset_chrono() override {
        remises_.push_back("chrono");
        Application::reset_chrono();
    }
    void reset_minuteur() override {
        remises_.push_back("minuteur");
        Application::reset_minuteur();
    }

private:
    std::vector<std::string>& remises_;
};

class AppTest : public TkTest {
protected:
    using Aspect = timekeeping::Affichage::Aspect;

    void SetUp() override;
    void TearDown() override;

    // Builds the application (an ApplicationSuivie recording into
    // `remises_`) and runs its start-up.
    void demarrer();
    // The services of the application built on `horloge` and `planificateur`,
    // with the paths of the temporary folder.
    app::Services services(systeme::Horloge& horloge, systeme::Planificateur& planificateur);
    std::string fichier_reveil() const { return (dossier_ / timekeeping::REVEIL_FILE).string(); }
    // The lines the fake programs recorded so far.
    std::vector<std::string> journal() const;
    // Waits (up to about 5 s) until the fake programs have recorded at
    // least `n` lines and every child of this process has ended, then gives
    // all the lines recorded.
    std::vector<std::string> attendre_journal(std::size_t n) const;
    // The line the fake `play` records for effect `nom` ("clic", ...).
    std::string ligne_son(const std::string& nom) const;
    void vider_journal() const;

    app::Ecran& ecran() { return application_->ecran(); }
    core::Calculatrice& calculatrice() { return application_->calculatrice(); }
    std::string texte() { return ecran().texte(); }
    std::string option_ecran(const std::string& option) { return tcl({".ecran", "cget", option}); }

    std::optional<DossierTemporaire> temporaire_;
    std::filesystem::path dossier_;  // HOME, and where the data files and the alarm's state are, in temporaire_
    sound::Ressources donnees_;        // the same folder, made absolute
    std::optional<EnvironnementSauve> environnement_;  // put back in TearDown
    HorlogeFixe horloge_;
    std::unique_ptr<PlanificateurVirtuel> planificateur_;
    std::unique_ptr<systeme::Enfants> enfants_;
    std::unique_ptr<sound::LecteurPlay> sons_;
    std::vector<std::string> remises_;  // the display's resets, in order
    std::unique_ptr<app::Application> application_;
};

}  // namespace test
