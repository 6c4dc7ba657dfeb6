// The display field: the single line at the top of the window that every
// feature reads and writes, with its three looks.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "timekeeping/affichage.hpp"
#include "tk/interp.hpp"
#include "widgets/echelle.hpp"

namespace app {

class Ecran final : public temps::Affichage {
public:
    static constexpr const char* CHEMIN = ".ecran";

    explicit Ecran(const tk::Interp& interp, widgets::Echelle echelle = {}) : interp_(interp), echelle_(echelle) {}

    // Creates the entry and places it on the grid.
    void creer();

    // The lone-"0" rule, then `valeur` appended at the end.
    void ajouter(std::string_view valeur);
    // Stopwatch reset, countdown reset, field emptied; the look is kept.
    void effacer();
    // As effacer, then "0" in the normal look.
    void reinitialiser();

    // The entry's own operations.
    std::string texte() const override;
    void remplacer(std::string_view texte) override;
    void inserer_debut(std::string_view texte);
    void inserer_fin(std::string_view texte);
    void vider();
    // Deletes from character index `index` to the end.
    void supprimer_depuis(long index);
    long longueur() const;

    void aspect_chrono() override;
    void aspect_alerte() override;
    void aspect_normal() override;

    // Called first by effacer and reinitialiser: the stopwatch's reset,
    // then the countdown's.
    std::function<void()> reset_chrono;
    std::function<void()> reset_minuteur;

private:
    void aspect(std::string_view justify, std::string_view bg, std::string_view fg);
    void remettre_chronometres();

    const tk::Interp& interp_;
    widgets::Echelle echelle_;
};

}  // namespace app
