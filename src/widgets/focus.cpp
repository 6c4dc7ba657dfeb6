/*
 * Keeps Tab's visiting order in step with the grid layout. ordre_de_lecture reads each gridded
 * child's row and column and restacks the children in reading order. remplacer_controle rebuilds
 * one control, gives the focus to its successor and then reruns that ordering on the parent.
 */
#include "widgets/focus.hpp"

#include <algorithm>
#include <tuple>
#include <vector>

namespace widgets {

void ordre_de_lecture(const tk::Interp& interp, const std::string& parent) {
    auto enfants = interp.liste({"grid", "slaves", parent});
    if (!enfants) return;
    struct Place {
        long rangee, colonne;
        std::string chemin;
    };
    std::vector<Place> places;
    for (const tk::Objet& e : *enfants) {
        std::string chemin = e.utf8();
        auto info = interp.liste({"grid", "info", chemin});
        if (!info) continue;
        Place p{0, 0, chemin};
        for (size_t i = 0; i + 1 < info->size(); i += 2) {
            std::string option = (*info)[i].utf8();
            if (option == "-row") p.rangee = (*info)[i + 1].en_entier().value_or(0);
            if (option == "-column") p.colonne = (*info)[i + 1].en_entier().value_or(0);
        }
        places.push_back(std::move(p));
    }
    // Stable, so children on the same cell keep the order grid slaves gave.
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return std::tie(a.rangee, a.colonne) < std::tie(b.rangee, b.colonne);
    });
    // Each one raised above all the others: the last raised ends on top.
    for (const Place& p : places) interp.faire({"raise", p.chemin});
}

std::string remplacer_controle(const tk::Interp& interp, const std::string& ancien,
                               const std::function<std::string()>& reconstruire) {
    // Read before rebuilding, since the old control no longer exists afterwards.
    const bool avait_le_focus = !ancien.empty() && tk::texte(interp.appeler({"focus"})) == ancien;
    std::string nouveau = reconstruire();
    if (avait_le_focus && interp.existe(nouveau)) interp.faire({"focus", nouveau});
    const auto point = nouveau.rfind('.');
    // The parent is the path up to the last dot: ".a.b" gives ".a", while ".b" (dot at 0) gives
    // ".".
    ordre_de_lecture(interp, point == 0 || point == std::string::npos ? "." : nouveau.substr(0, point));
    return nouveau;
}

}  // namespace widgets
