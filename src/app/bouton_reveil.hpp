// The alarm clock in the window: the alarm button with its tooltip, the
// window title while armed, and Tk's yes/no question before closing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "sound/sons.hpp"
#include "system/horloge.hpp"
#include "system/planificateur.hpp"
#include "timekeeping/affichage.hpp"
#include "timekeeping/reveil.hpp"
#include "tk/interp.hpp"
#include "widgets/echelle.hpp"

namespace app {

// Asks a yes/no question; true for yes.
using Question = std::function<bool(const std::string& titre, const std::string& message)>;

// Tk's modal question box with the question icon and the buttons "Oui"
// and "Non" (French whatever the user's locale).
bool question_oui_non(const tk::Interp& interp, const std::string& titre, const std::string& message);

class ReveilFenetre {
public:
    // Without `question`, the close question is Tk's own box.
    ReveilFenetre(const tk::Interp& interp, temps::Affichage& affichage, const systeme::Horloge& horloge,
                  systeme::Planificateur& planificateur, son::Sons& sons, std::string nom_appli, Question question,
                  widgets::Echelle echelle = {});

    void charger_reveil() { reveil_.charger_reveil(); }
    // Destroys the alarm button and builds it anew: HH.MM, red while armed.
    void creer_bouton_reveil();
    // The decision of the close request: true when the window may go.
    bool confirmer_fermeture() { return reveil_.confirmer_fermeture(); }

    const temps::Reveil& etat() const { return reveil_; }
    // The alarm button as last built.
    const std::optional<std::string>& btn_reveil() const { return btn_reveil_; }

private:
    const tk::Interp& interp_;
    widgets::Echelle echelle_;
    std::optional<std::string> btn_reveil_;
    temps::Reveil reveil_;
};

}  // namespace app
