// The alarm clock in the window: the alarm button with its tooltip, the
// window title while armed, and Tk's yes/no question before closing.
#pragma once

#include "acces/modele.hpp"
#include <functional>
#include <optional>
#include <string>

#include "timekeeping/reveil.hpp"
#include "tk/interp.hpp"
#include "widgets/echelle.hpp"

namespace app {

// Asks a yes/no question; true for yes.
using Question = std::function<bool(const std::string& titre, const std::string& message)>;

// Tk's modal question box with the question icon and the buttons "Oui"
// and "Non" (French whatever the user's locale), described to `modele`,
// when given, for screen readers while it is open.
bool question_oui_non(const tk::Interp& interp, const std::string& titre, const std::string& message,
                      acces::Modele* modele = nullptr);

class BoutonReveil final : public timekeeping::VueReveil {
public:
    // Presses on the button go to `reveil`. Without `question`, the close
    // question is Tk's own box.
    // The button and the title are told to `modele`, when given, for
    // screen readers.
    BoutonReveil(const tk::Interp& interp, timekeeping::Reveil& reveil, Question question, widgets::Echelle echelle = {},
                 acces::Modele* modele = nullptr)
        : interp_(interp), reveil_(reveil), question_(std::move(question)), echelle_(echelle), modele_(modele) {}

    // The window title.
    void titre(const std::string& titre) override;
    // Destroys the alarm button and builds it anew: HH.MM, red while armed.
    void creer_bouton_reveil() override;
    bool question(const std::string& titre, const std::string& message) override;

private:
    const tk::Interp& interp_;
    timekeeping::Reveil& reveil_;
    Question question_;
    widgets::Echelle echelle_;
    acces::Modele* modele_;
    std::optional<std::string> btn_reveil_;
};

}  // namespace app
