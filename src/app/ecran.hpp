// The display field: the single line at the top of the window that every
// feature reads and writes, with its three looks.
#pragma once

#include <string>
#include <string_view>

#include "timekeeping/affichage.hpp"
#include "tk/interp.hpp"
#include "widgets/echelle.hpp"
#include "widgets/focus.hpp"

namespace app {

// What the display's clear and reset do first: the stopwatch's reset,
// then the countdown's.
class RemiseTemps {
public:
    virtual ~RemiseTemps() = default;
    virtual void reset_chrono() = 0;
    virtual void reset_minuteur() = 0;
};

class Ecran final : public temps::Affichage {
public:
    static constexpr const char* CHEMIN = ".ecran";
    // The focus ring round the field, the window's focus mark. Without the
    // focus it keeps Tk's light grey, as the field always had.
    static constexpr int EPAISSEUR_ANNEAU = widgets::EPAISSEUR_FOCUS;
    static constexpr const char* COULEUR_ANNEAU_FOCUS = widgets::COULEUR_FOCUS;

    Ecran(const tk::Interp& interp, RemiseTemps& remise, widgets::Echelle echelle = {})
        : interp_(interp), remise_(remise), echelle_(echelle) {}

    // Creates the entry, places it on the grid and binds its paste.
    void creer();

    // The lone-"0" rule, then `valeur` appended at the end.
    void ajouter(std::string_view valeur);
    // Stopwatch reset, countdown reset, field emptied; the look is kept.
    void effacer();
    // As effacer, then "0" in the normal look.
    void reinitialiser();

    // The entry's own operations. Every change made here is a change by
    // the program, after which the field shows the end of its text, as a
    // right-aligned display that overflows to the left.
    std::string texte() const override;
    void remplacer(std::string_view texte) override;
    void inserer_debut(std::string_view texte);
    void inserer_fin(std::string_view texte);
    void vider();
    // Deletes the last character, both halves of one beyond U+FFFF.
    void supprimer_dernier();
    // Length in the entry's units (a character beyond U+FFFF counts two).
    long longueur() const;

    // After the user's own BackSpace in the field: deletes any half
    // character left behind. The view is left as the user's editing put it.
    void retirer_moities_seules();
    // A paste into the field replaces the selection, as on other desktops
    // (Tk's own paste on X11 inserts at the cursor and keeps it).
    void preparer_collage();

    void aspect_chrono() override;
    void aspect_alerte() override;
    void aspect_normal() override;

private:
    void aspect(std::string_view justify, std::string_view bg, std::string_view fg);
    void remettre_chronometres();
    void montrer_fin();

    const tk::Interp& interp_;
    RemiseTemps& remise_;
    widgets::Echelle echelle_;
};

}  // namespace app
