#include "widgets/tooltip.hpp"

#include <algorithm>
#include <charconv>
#include <memory>
#include <vector>

#include "look/disposition.hpp"
#include "look/palette.hpp"
#include "look/polices.hpp"

namespace widgets {
namespace {

// <Enter>'s %x %y %X %Y, or nothing when one of them is not a number, or
// the screen's is not known (a generated event without it gives -1).
std::optional<Tooltip::Pointeur> pointeur(const std::vector<std::string>& args) {
    if (args.size() != 4) return std::nullopt;
    long v[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string& a = args[i];
        auto [fin, err] = std::from_chars(a.data(), a.data() + a.size(), v[i]);
        if (err != std::errc() || fin != a.data() + a.size()) return std::nullopt;
    }
    if (v[2] < 0 || v[3] < 0) return std::nullopt;
    return Tooltip::Pointeur{v[0], v[1], v[2], v[3]};
}

}  // namespace

void Tooltip::attacher(const tk::Interp& interp, const std::string& widget, std::string text, Echelle echelle) {
    // Without the window, nothing would ever delete the commands below.
    if (!interp.existe(widget)) return;
    auto t = std::make_shared<Tooltip>(interp, widget, std::move(text), echelle);
    // The two commands share the tooltip and are deleted with the widget,
    // which releases it.
    std::string montrer = interp.commande_de(widget, [t](const auto& args) { t->show(pointeur(args)); });
    std::string cacher = interp.commande_de(widget, [t](const auto&) { t->hide(); });
    interp.faire({"bind", widget, "<Enter>", tk::liste({montrer, "%x", "%y", "%X", "%Y"})});
    interp.faire({"bind", widget, "<Leave>", cacher});
    // The keyboard's user sees it too, while the widget has the focus
    // (beside the focus ring's own bindings).
    std::string montrer_focus = interp.commande_de(widget, [t](const auto&) { t->show(); });
    interp.faire({"bind", widget, "<FocusIn>", "+" + montrer_focus});
    interp.faire({"bind", widget, "<FocusOut>", "+" + cacher});
}

void Tooltip::show(std::optional<Pointeur> pointeur) {
    // The popup goes by hide, or with its widget, which also releases this
    // tooltip; one destroyed by any other means is simply built anew.
    if (tooltip && interp_.existe(*tooltip)) return;
    // The widget's left and top edges on the screen. The server's own
    // figures come with the pointer: Tk's (winfo rootx, rooty) are wrong
    // wherever the window manager tells it a wrong place for the window,
    // as Weston's does under Xwayland (27 pixels too high), and a popup
    // placed from them may open under the pointer, which leaves the
    // widget, which hides the popup, which shows it again, without end.
    std::optional<long> x, y;
    if (pointeur) {
        x = pointeur->x_ecran - pointeur->x;
        y = pointeur->y_ecran - pointeur->y;
    } else {
        x = interp_.entier({"winfo", "rootx", widget});
        y = interp_.entier({"winfo", "rooty", widget});
    }
    if (!x || !y) return;
    std::string fenetre = (widget == "." ? "" : widget) + ".tooltip";
    if (!interp_.appeler({"toplevel", fenetre})) return;
    tooltip = fenetre;
    interp_.faire({"wm", "overrideredirect", fenetre, 1});
    // Just below a gradient button, 1 pixel right of its left edge.
    const long gauche = *x + echelle_.px(look::DECALAGE_INFOBULLE_X);
    long haut = *y + echelle_.px(look::DECALAGE_INFOBULLE_Y);
    // Never under the pointer, whatever the widget's height.
    if (pointeur) haut = std::max(haut, pointeur->y_ecran + 1);
    interp_.faire({"wm", "geometry", fenetre, "+" + std::to_string(gauche) + "+" + std::to_string(haut)});
    std::string label = fenetre + ".label";
    interp_.faire({"label", label, "-text", text, "-background", look::INFOBULLE_FOND, "-foreground", look::INFOBULLE_TEXTE, "-relief",
                   "solid", "-borderwidth", echelle_.px(look::BORD_TEXTE), "-padx", echelle_.px(look::MARGE_TEXTE),
                   "-pady", echelle_.px(look::MARGE_TEXTE),
                   "-font", tk::police(look::POLICE_INFOBULLE)});
    interp_.faire({"pack", label});
}

void Tooltip::hide() {
    if (!tooltip) return;
    std::string fenetre = *tooltip;
    tooltip.reset();
    if (interp_.existe(fenetre)) interp_.faire({"destroy", fenetre});
}

}  // namespace widgets
