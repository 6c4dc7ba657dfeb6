#include "widgets/tooltip.hpp"

namespace widgets {

void Tooltip::attacher(const tk::Interp& interp, const std::string& widget, std::string text) {
    auto t = std::make_shared<Tooltip>(interp, widget, std::move(text));
    // The two commands share the tooltip and are deleted with the widget,
    // which releases it.
    std::string montrer = interp.commande_de(widget, [t](const auto&) { t->show(); });
    std::string cacher = interp.commande_de(widget, [t](const auto&) { t->hide(); });
    interp.faire({"bind", widget, "<Enter>", montrer});
    interp.faire({"bind", widget, "<Leave>", cacher});
}

void Tooltip::show() {
    if (tooltip) return;
    tk::Resultat rx = interp_.appeler({"winfo", "rootx", widget});
    tk::Resultat ry = interp_.appeler({"winfo", "rooty", widget});
    if (!rx || !ry) return;
    long x = std::stol(rx.texte) + 1;
    long y = std::stol(ry.texte) + 40;
    std::string fenetre = widget + ".tooltip";
    if (!interp_.appeler({"toplevel", fenetre})) return;
    tooltip = fenetre;
    // Destroyed with its widget: forget it then.
    interp_.a_la_destruction(fenetre, [this, fenetre] {
        if (tooltip == fenetre) tooltip.reset();
    });
    interp_.faire({"wm", "overrideredirect", fenetre, 1});
    interp_.faire({"wm", "geometry", fenetre, "+" + std::to_string(x) + "+" + std::to_string(y)});
    std::string label = fenetre + ".label";
    interp_.faire({"label", label, "-text", text, "-background", "Yellow", "-foreground", "#111", "-relief",
                   "solid", "-borderwidth", 1, "-font", tk::police("Arial", 10)});
    interp_.faire({"pack", label});
}

void Tooltip::hide() {
    if (!tooltip) return;
    std::string fenetre = *tooltip;
    tooltip.reset();
    interp_.faire({"destroy", fenetre});
}

}  // namespace widgets
