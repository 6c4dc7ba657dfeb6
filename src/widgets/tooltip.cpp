#include "widgets/tooltip.hpp"

#include <memory>

#include "look/disposition.hpp"
#include "look/palette.hpp"
#include "look/polices.hpp"

namespace widgets {

void Tooltip::attacher(const tk::Interp& interp, const std::string& widget, std::string text, Echelle echelle) {
    // Without the window, nothing would ever delete the commands below.
    if (!interp.existe(widget)) return;
    auto t = std::make_shared<Tooltip>(interp, widget, std::move(text), echelle);
    // The two commands share the tooltip and are deleted with the widget,
    // which releases it.
    std::string montrer = interp.commande_de(widget, [t](const auto&) { t->show(); });
    std::string cacher = interp.commande_de(widget, [t](const auto&) { t->hide(); });
    interp.faire({"bind", widget, "<Enter>", montrer});
    interp.faire({"bind", widget, "<Leave>", cacher});
}

void Tooltip::show() {
    // The popup goes by hide, or with its widget, which also releases this
    // tooltip; one destroyed by any other means is simply built anew.
    if (tooltip && interp_.existe(*tooltip)) return;
    std::optional<long> x = interp_.entier({"winfo", "rootx", widget});
    std::optional<long> y = interp_.entier({"winfo", "rooty", widget});
    if (!x || !y) return;
    std::string fenetre = (widget == "." ? "" : widget) + ".tooltip";
    if (!interp_.appeler({"toplevel", fenetre})) return;
    tooltip = fenetre;
    interp_.faire({"wm", "overrideredirect", fenetre, 1});
    // Just below a gradient button, 1 pixel right of its left edge.
    const long dx = echelle_.px(look::DECALAGE_INFOBULLE_X);
    const long dy = echelle_.px(look::DECALAGE_INFOBULLE_Y);
    interp_.faire({"wm", "geometry", fenetre, "+" + std::to_string(*x + dx) + "+" + std::to_string(*y + dy)});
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
