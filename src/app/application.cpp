#include "app/application.hpp"

#include <cstdio>

#include "core/date.hpp"
#include "look/disposition.hpp"
#include "look/palette.hpp"
#include "look/polices.hpp"
#include "systeme/bureau.hpp"
#include "tk/polices_retenues.hpp"
#include "widgets/focus.hpp"

namespace app {
namespace {

constexpr int DELAI_DATE_MS = 20000;

}  // namespace

Application::Application(const tk::Interp& interp, Services services)
    : interp_(interp),
      services_(std::move(services)),
      echelle_(widgets::echelle_bureau(interp)),
      ecran_(interp, services_.sons, services_.planificateur, services_.horloge, echelle_, &modele_) {}

Application::~Application() {
    if (date_job_) services_.planificateur.annuler(*date_job_);
}

tk::Resultat Application::icone(const std::string& chemin) {
    tk::Resultat image = interp_.appeler({"image", "create", "photo", "-file", chemin});
    return image ? interp_.appeler({"wm", "iconphoto", ".", "-default", *image}) : image;
}

void Application::installer_icone() {
    tk::Resultat r = icone(services_.home + "/vornicelle/vornicelle.png");
    if (!r) {
        std::printf("Erreur icône : %s\n", r.raison().c_str());
        std::fflush(stdout);
        // The installed one, so that the window list and the window
        // switcher show the program's icon all the same. Its failure adds
        // nothing to the line above.
        if (!services_.icone_installee.empty()) static_cast<void>(icone(services_.icone_installee));
    }
}

void Application::demarrer() {
    // Fonts in points grow with the window's scale, whatever the server says.
    widgets::appliquer_echelle(interp_, echelle_);
    // Every widget is first made with Tk's default font: opened once for all.
    const tk::PolicesRetenues polices_par_defaut(interp_);
    // The main window, its title, icon, background and fixed size.
    interp_.faire({"wm", "title", ".", nom_appli});
    // The machine's name and, with it, our process number (Tk sets both
    // together, _NET_WM_PID and WM_CLIENT_MACHINE), by which a desktop finds
    // the process of a window that no longer answers.
    if (auto machine = systeme::nom_machine()) interp_.faire({"wm", "client", ".", *machine});
    touches_fonction_.creer_unite();  // `unite_choisie`, holding "Degrés"
    installer_icone();
    interp_.faire({".", "configure", "-bg", look::FOND});
    interp_.faire({"wm", "resizable", ".", 0, 0});

    ecran_.creer();
    // Its alerts are spoken by screen readers whatever has the focus; its
    // clocks' readings never.
    ecran_.quand_ecrit = [this](Ecran::Aspect aspect, std::string_view texte) {
        if (aspect == Ecran::Aspect::alerte) modele_.alerte(Ecran::CHEMIN, std::string(texte));
        if (aspect == Ecran::Aspect::chrono) modele_.lecture(Ecran::CHEMIN);
    };
    reveil_.charger_reveil();
    minuteur_.charger_minuteur();

    interp_.faire({"wm", "protocol", ".", "WM_DELETE_WINDOW",
                   interp_.commande([this](const auto&) { fermer_application(); })});
    calculatrice_.zero_de_depart();
    touches_fonction_.creer_selecteur();  // cadre_radio and its two radio buttons

    // At a larger scale, what a line of text lacks goes above and below it.
    widgets::Manque date =
        widgets::construire(interp_, echelle_, ".label_date", [this](const std::string& chemin, widgets::Echelle e) {
            interp_.faire({"label", chemin, "-bg", look::FOND, "-fg", look::TEXTE_DATE, "-font",
                           tk::police(look::POLICE_DATE), "-text", "", "-bd", e.px(look::BORD_TEXTE), "-padx",
                           e.px(look::MARGE_TEXTE), "-pady", e.px(look::MARGE_TEXTE)});
        });
    interp_.faire({"grid", ".label_date", "-row", look::RANGEE_DATE, "-column", look::PREMIERE_COLONNE,
                   "-columnspan", look::COLONNES, "-padx", look::PADX_PLEINE_LARGEUR, "-pady",
                   widgets::marges(date.hauteur / 2, date.hauteur - date.hauteur / 2)});
    afficher_date();

    widgets::Manque info =
        widgets::construire(interp_, echelle_, ".label_info", [this](const std::string& chemin, widgets::Echelle e) {
            interp_.faire({"label", chemin, "-text", std::string("? ") + HOTE_SITE, "-bg", look::FOND,
                           "-fg", look::TEXTE_LIEN, "-font", tk::police(look::POLICE_LIEN), "-bd", e.px(look::BORD_TEXTE),
                           "-padx", e.px(look::MARGE_TEXTE), "-pady", e.px(look::MARGE_TEXTE)});
        });
    interp_.faire({"grid", ".label_info", "-row", look::RANGEE_LIEN, "-column", look::PREMIERE_COLONNE,
                   "-columnspan", look::COLONNES, "-padx", look::PADX_PLEINE_LARGEUR, "-pady",
                   tk::liste({std::to_string(echelle_.px(look::MARGE_LIEN_HAUT) + info.hauteur / 2),
                              std::to_string(echelle_.px(look::MARGE_LIEN_BAS) + info.hauteur - info.hauteur / 2)})});
    interp_.faire({"bind", ".label_info", "<Button-1>", interp_.commande([this](const auto&) { ouvrir_page(); })});
    interp_.faire({".label_info", "configure", "-cursor", "hand2"});

    touches_fonction_.creer_touches();  // Ln, x², Sin, C, log, √, Cos, π
    boutons_temps_.creer_bouton_chrono();  // btn_chrono with its tooltip
    touches_fonction_.creer_bouton_hasard();  // btn_hasard with its tooltip
    clavier_.creer_pave();  // the sixteen keypad keys
    clavier_.lier_clavier();  // the keyboard mapping `clavier` bound to <Key> on "."
    bouton_reveil_.creer_bouton_reveil();
    boutons_temps_.creer_bouton_minuteur();  // btn_minuteur with its tooltip
    // Tab visits the controls as they are read, and typing goes to the
    // display from the first key.
    widgets::ordre_de_lecture(interp_, ".");
    interp_.faire({"focus", Ecran::CHEMIN});
    // The controls built here, for screen readers; the others are
    // described as they are built.
    using look::PREMIERE_COLONNE;
    modele_.declarer({look::RANGEE_ECRAN, PREMIERE_COLONNE}, {Ecran::CHEMIN, acces::Role::texte, "Écran", {}}, {},
                     &ecran_);
    modele_.declarer({look::RANGEE_DATE, PREMIERE_COLONNE}, {".label_date", acces::Role::etiquette, {}, {}});
    modele_.declarer({look::RANGEE_LIEN, PREMIERE_COLONNE},
                     {".label_info", acces::Role::lien, {}, "Ouvre la page de téléchargement"},
                     [this] { ouvrir_page(); });
    acces_.demarrer();
}

void Application::afficher_date() {
    interp_.faire({".label_date", "configure", "-text", core::texte_date(services_.horloge.locale())});
    date_job_ = services_.planificateur.planifier(DELAI_DATE_MS, [this] {
        date_job_.reset();
        afficher_date();
    });
}

void Application::ouvrir_page() {
    systeme::Lancement options;
    options.sorties_nulles = true;
    if (auto pid = systeme::lancer({"xdg-open", PAGE_SITE}, options)) services_.enfants.ajouter(*pid);
}

void Application::fermer_application() {
    // While an alarm is armed, only after a yes to the question.
    if (reveil_.confirmer_fermeture()) interp_.faire({"destroy", "."});
}

}  // namespace app
