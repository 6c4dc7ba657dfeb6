// A small yellow popup shown just below a control while the pointer is
// over it.
#pragma once

#include <optional>
#include <string>

#include "tk/interp.hpp"
#include "widgets/echelle.hpp"

namespace widgets {

class Tooltip {
public:
    // Attaches a tooltip to `widget` through its <Enter> and <Leave>
    // bindings, and its <FocusIn> and <FocusOut> ones (added to theirs). The tooltip belongs to the widget and is released with it;
    // the caller keeps no reference. The popup's offsets and border follow
    // `echelle`.
    static void attacher(const tk::Interp& interp, const std::string& widget, std::string text,
                         Echelle echelle = {});

    // Where the pointer came in: in the widget (x, y), as <Enter>'s %x %y
    // give it, and on the screen (x_ecran, y_ecran), as %X %Y give it.
    struct Pointeur {
        long x, y, x_ecran, y_ecran;
    };

    // Shows the popup unless it is shown already. Placed from the pointer's
    // position when given, else from Tk's idea of where the widget is.
    void show(std::optional<Pointeur> pointeur = std::nullopt);
    // Removes the popup if it is shown.
    void hide();

    Tooltip(const tk::Interp& interp, std::string cible, std::string texte, Echelle echelle = {})
        : interp_(interp), echelle_(echelle), widget(std::move(cible)), text(std::move(texte)) {}

private:
    const tk::Interp& interp_;  // the session's, which outlives every window
    Echelle echelle_;
    std::string widget;
    std::string text;
    std::optional<std::string> tooltip;  // the popup while it is shown
};

}  // namespace widgets
