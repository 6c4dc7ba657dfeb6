// The window's controls as the program describes them for screen readers:
// each one's place in reading order, role, name, description and what a
// click on it does. Filled by the code that builds the controls; a control
// built anew at the same place replaces the old one.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "acces/pont.hpp"

namespace acces {

// A place in reading order: the grid's row, its column, then the rank
// among the controls of one cell (the radio buttons share one).
struct Place {
    int rangee = 0, colonne = 0, rang = 0;
    friend bool operator<(const Place& a, const Place& b) {
        return std::tie(a.rangee, a.colonne, a.rang) < std::tie(b.rangee, b.colonne, b.rang);
    }
};

// A text as one line to be spoken: its blanks and line breaks become
// single spaces, none at either end (a tooltip's " Hasard  \n 6 par
// défaut " is "Hasard 6 par défaut").
std::string texte_parle(std::string_view texte);

class Modele {
public:
    // `activer` does what a click does; empty for a control without action.
    void declarer(Place place, Controle controle, std::function<void()> activer = {});
    // The window's title changed.
    void titre_change();
    // The program wrote an alert into control `chemin`.
    void alerte(const std::string& chemin, const std::string& texte);
    // The program wrote a clock's reading into control `chemin`.
    void lecture(const std::string& chemin);
    // A question opens over the window, until `fermer_question`.
    void ouvrir_question(Question question);
    void fermer_question();
    const std::optional<Question>& question() const { return question_; }

    std::vector<Controle> controles() const;
    // Runs the click of control `chemin`; false when it has none.
    bool activer(const std::string& chemin) const;

    // Told of every change, once something listens.
    std::function<void()> quand_controles_changent;
    std::function<void()> quand_titre_change;
    std::function<void(const std::string& chemin, const std::string& texte)> quand_alerte;
    std::function<void(const std::string& chemin)> quand_lecture;
    std::function<void()> quand_question_change;

private:
    struct Entree {
        Controle controle;
        std::function<void()> activer;
    };
    std::map<Place, Entree> entrees_;
    std::optional<Question> question_;
};

}  // namespace acces
