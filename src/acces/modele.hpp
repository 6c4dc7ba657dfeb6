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
#include "acces/texte.hpp"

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

// An editable control's text, as a screen reader edits it: each edit goes
// through the control's own rule for the user's edits, with its refusals
// and its error sound.
class Editable {
public:
    virtual ~Editable() = default;
    // The characters from `debut` up to `fin` give way to `texte`; false
    // when refused.
    virtual bool remplacer_plage(long debut, long fin, std::string_view texte) = 0;
    // The clipboard's text goes in at `index`; false when refused.
    virtual bool coller_a(long index) = 0;
};

class Modele {
public:
    // `activer` does what a click does; empty for a control without action.
    // `editable`, for a text control, edits its text; it outlives the model.
    void declarer(Place place, Controle controle, std::function<void()> activer = {}, Editable* editable = nullptr);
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
    // Control `chemin`'s editing; null for one that has none.
    Editable* editable(const std::string& chemin) const;

    // A text control's check, as its text is about to change so: its next
    // write is that change. Costs nothing while nothing listens, and whoever
    // builds the change first asks whether anything does.
    bool texte_suivi() const { return static_cast<bool>(quand_texte_va_changer); }
    void texte_va_changer(const std::string& chemin, ChangementTexte changement) const {
        if (quand_texte_va_changer) quand_texte_va_changer(chemin, std::move(changement));
    }

    // Told of every change, once something listens.
    std::function<void()> quand_controles_changent;
    std::function<void()> quand_titre_change;
    std::function<void(const std::string& chemin, const std::string& texte)> quand_alerte;
    std::function<void(const std::string& chemin)> quand_lecture;
    std::function<void()> quand_question_change;
    std::function<void(const std::string&, ChangementTexte)> quand_texte_va_changer;

private:
    struct Entree {
        Controle controle;
        std::function<void()> activer;
        Editable* editable = nullptr;
    };
    std::map<Place, Entree> entrees_;
    std::optional<Question> question_;
};

}  // namespace acces
