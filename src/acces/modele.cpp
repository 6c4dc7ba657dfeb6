/*
 * Keeps the window's controls in a map keyed by Place, so controles() lists them in reading order.
 * Each notification forwards to its quand_ callback only when one is set, so the model works with
 * no bridge loaded.
 */
#include "acces/modele.hpp"

namespace acces {

std::string texte_parle(std::string_view texte) {
    std::string s;
    bool blanc = false;
    for (char c : texte) {
        if (c == ' ' || c == '\n' || c == '\t') {
            // A blank only marks a pending space, and only after something has been kept. So "  a
            // \n b " gives "a b", with no space at either end.
            blanc = !s.empty();
            continue;
        }
        if (blanc) s += ' ';
        blanc = false;
        s += c;
    }
    return s;
}

void Modele::declarer(Place place, Controle controle, std::function<void()> activer, Editable* editable) {
    // A control declared again at the same Place overwrites the old entry before the listener is
    // told.
    entrees_[place] = Entree{std::move(controle), std::move(activer), editable};
    if (quand_controles_changent) quand_controles_changent();
}

void Modele::titre_change() {
    if (quand_titre_change) quand_titre_change();
}

void Modele::alerte(const std::string& chemin, const std::string& texte) {
    if (quand_alerte) quand_alerte(chemin, texte);
}

void Modele::lecture(const std::string& chemin) {
    if (quand_lecture) quand_lecture(chemin);
}

void Modele::ouvrir_question(Question question) {
    question_ = std::move(question);
    if (quand_question_change) quand_question_change();
}

void Modele::fermer_question() {
    // Closing when no question is open tells no one.
    if (!question_) return;
    question_.reset();
    if (quand_question_change) quand_question_change();
}

std::vector<Controle> Modele::controles() const {
    std::vector<Controle> l;
    l.reserve(entrees_.size());
    for (const auto& [place, e] : entrees_) l.push_back(e.controle);
    return l;
}

bool Modele::activer(const std::string& chemin) const {
    // The first entry with this path and an action wins. The action is copied because running it
    // may replace the entry.
    for (const auto& [place, e] : entrees_)
        if (e.controle.chemin == chemin && e.activer) {
            // The click may build the control anew, and replace this entry.
            auto action = e.activer;
            action();
            return true;
        }
    return false;
}

Editable* Modele::editable(const std::string& chemin) const {
    // The first entry with this path; null when there is none.
    for (const auto& [place, e] : entrees_)
        if (e.controle.chemin == chemin) return e.editable;
    return nullptr;
}

}  // namespace acces
