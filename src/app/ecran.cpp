#include "app/ecran.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "look/polices.hpp"

namespace app {
namespace {

tk::Mot index(long i) { return tk::Mot(tk::Objet::entier(i)); }

// Where the entry's own delete and insert leave a cursor that stood at
// `curseur`: after the characters that gave way, it moves back with them;
// within them, it goes to their start; at or after the insert's index, it
// moves on past the inserted text.
long curseur_apres(const core::Changement& c, long curseur) {
    const long debut = c.remplacees.debut, fin = c.remplacees.fin;
    if (curseur >= fin)
        curseur -= fin - debut;
    else if (curseur > debut)
        curseur = debut;
    if (!c.insere.empty() && curseur >= debut) curseur += core::caracteres(c.insere);
    return curseur;
}

}  // namespace

void Ecran::creer() {
    // The ring's colour without the focus stays Tk's own.
    widgets::Manque manque =
        widgets::construire(interp_, echelle_, CHEMIN, [this](const std::string& chemin, widgets::Echelle e) {
            interp_.faire({"entry", chemin, "-font", tk::police(look::POLICE_ECRAN), "-justify", "right", "-bg",
                           look::ECRAN_FOND, "-fg", look::ECRAN_TEXTE, "-bd", e.px(look::BORD_ECRAN), "-relief", "sunken", "-highlightthickness",
                           e.px(EPAISSEUR_ANNEAU), "-highlightcolor", COULEUR_ANNEAU_FOCUS});
        });
    // What the field lacks at a larger scale goes inside its border; an odd
    // pixel goes to the right of it or below it.
    const int marge = echelle_.px(look::MARGE_ECRAN);
    interp_.faire({"grid", CHEMIN, "-row", look::RANGEE_ECRAN, "-column", look::PREMIERE_COLONNE, "-columnspan",
                   look::COLONNES, "-padx",
                   widgets::marges(marge, marge + manque.largeur % 2), "-pady",
                   widgets::marges(marge, marge + manque.hauteur % 2), "-ipadx", manque.largeur / 2, "-ipady",
                   manque.hauteur / 2});
    // With the focus, the sunken border turns solid (Tk draws it black)
    // inside the yellow ring, which alone barely shows over Tk's grey one.
    interp_.faire({"bind", CHEMIN, "<FocusIn>", tk::liste({CHEMIN, "configure", "-relief", "solid"})});
    interp_.faire({"bind", CHEMIN, "<FocusOut>", tk::liste({CHEMIN, "configure", "-relief", "sunken"})});
    // Every insert passes the check first, whatever makes it: a key, a
    // paste, the program. Tk substitutes the %-fields as list elements.
    interp_.faire({CHEMIN, "configure", "-validate", "key", "-validatecommand",
                   tk::liste({interp_.reponse_de(CHEMIN, [this](const auto& args) { return valider(args); }), "%d",
                              "%i", "%S"})});
    // The field's class: the entry class's bindings as Tk has them, so that
    // a key press finds in it the binding it would find there, and ours for
    // the four ways the user inserts text.
    if (std::optional<std::vector<tk::Objet>> sequences = interp_.liste({"bind", "Entry"}))
        for (const tk::Objet& sequence : *sequences)
            if (std::optional<tk::Objet> script = interp_.valeur({"bind", "Entry", sequence}))
                interp_.faire({"bind", CLASSE, sequence, *script});
    interp_.faire({"bind", CLASSE, "<Key>",
                   tk::liste({interp_.filtre_de(CHEMIN, [this](const auto& args) { return frappe(args); }), "%A"})});
    interp_.faire({"bind", CLASSE, "<Insert>", interp_.filtre_de(CHEMIN, [this](const auto&) { return inserer_primaire(); })});
    interp_.faire({"bind", CLASSE, "<<Paste>>", interp_.filtre_de(CHEMIN, [this](const auto&) { return coller(); })});
    interp_.faire({"bind", CLASSE, "<<PasteSelection>>",
                   tk::liste({interp_.commande_de(CHEMIN, [this](const auto& args) { coller_milieu(args); }), "%x"})});
    interp_.faire({"bindtags", CHEMIN, tk::liste({CHEMIN, CLASSE, ".", "all"})});
    // The cursor's rest, from now: its time off as Tk blinks it, and the
    // watch on the user's input.
    eteint_ms_ = interp_.appeler({CHEMIN, "cget", "-insertofftime"}).valeur_ou("300");
    activite_ = std::make_unique<tk::Activite>([this] { saisie(); });
    saisie();
}

Ecran::~Ecran() {
    activite_.reset();
    systeme::annuler_et_oublier(planificateur_, repos_job_);
}

void Ecran::saisie() {
    derniere_saisie_ = horloge_.monotone();
    if (!clignote_) {
        clignote_ = true;
        // Tk starts the blinking again, the cursor lit first. The field
        // may be gone already, while the window closes.
        static_cast<void>(interp_.appeler({CHEMIN, "configure", "-insertofftime", eteint_ms_}));
    }
    if (!repos_job_) planifier_repos(REPOS_MS / 1000.0);
}

void Ecran::planifier_repos(double delai_s) {
    repos_job_ = planificateur_.planifier(static_cast<int>(std::ceil(delai_s * 1000)), [this] {
        repos_job_.reset();
        echeance_repos();
    });
}

void Ecran::echeance_repos() {
    const double reste = derniere_saisie_ + REPOS_MS / 1000.0 - horloge_.monotone();
    if (reste > 0) {
        planifier_repos(reste);
        return;
    }
    // With no time off, Tk shows the cursor steadily and sets no timer.
    clignote_ = false;
    static_cast<void>(interp_.appeler({CHEMIN, "configure", "-insertofftime", 0}));
}

std::string Ecran::valider(const std::vector<std::string>& args) {
    if (args.size() != 3) return "1";
    const bool insertion = args[0] == "1";
    if (insertion && !core::admis(args[2])) {
        refuser();
        return "0";
    }
    if (modele_ && modele_->texte_suivi() && (insertion || args[0] == "0")) {
        acces::ChangementTexte c;
        c.debut = std::strtol(args[1].c_str(), nullptr, 10);
        (insertion ? c.insere : c.retire) = args[2];
        modele_->texte_va_changer(CHEMIN, std::move(c));
    }
    return "1";
}

core::EtatChamp Ecran::etat() const {
    core::EtatChamp e;
    e.longueur = longueur();
    e.zero_seul = e.longueur == 1 && core::zero_seul(texte());
    // Whatever goes into the lone "0" replaces it, wherever the cursor.
    if (e.zero_seul) return e;
    e.curseur = interp_.entier({CHEMIN, "index", "insert"}).value_or(0);
    if (interp_.entier({CHEMIN, "selection", "present"}).value_or(0) == 1) {
        const long debut = interp_.entier({CHEMIN, "index", "sel.first"}).value_or(0);
        e.selection = core::Plage{debut, interp_.entier({CHEMIN, "index", "sel.last"}).value_or(debut)};
    }
    return e;
}

bool Ecran::saisir(const core::Edition& edition, bool voir) {
    const core::EtatChamp e = etat();
    std::optional<core::Changement> c = core::decider(e, edition);
    if (!c) {
        refuser();
        return false;
    }
    faire_changement(*c, e.curseur);
    if (voir && c->curseur) voir_curseur(*c->curseur);
    return true;
}

void Ecran::faire_changement(const core::Changement& c, long curseur) {
    if (c.remplacees.fin > c.remplacees.debut)
        interp_.faire({CHEMIN, "delete", index(c.remplacees.debut), index(c.remplacees.fin)});
    if (!c.insere.empty()) interp_.faire({CHEMIN, "insert", index(c.remplacees.debut), c.insere});
    if (c.curseur && *c.curseur != curseur_apres(c, curseur)) interp_.faire({CHEMIN, "icursor", index(*c.curseur)});
}

void Ecran::voir_curseur(long curseur) {
    // As the entry class does: the view moves only when the cursor is out
    // of it.
    const long gauche = interp_.entier({CHEMIN, "index", "@0"}).value_or(0);
    const long largeur = interp_.entier({"winfo", "width", CHEMIN}).value_or(0);
    const long droite = interp_.entier({CHEMIN, "index", "@" + std::to_string(largeur)}).value_or(0);
    if (curseur < gauche || curseur > droite) interp_.faire({CHEMIN, "xview", index(curseur)});
}

bool Ecran::frappe(const std::vector<std::string>& args) {
    interp_.faire({"tk::CancelRepeat"});
    if (args.size() != 1 || args[0].empty()) return true;
    return saisir({core::Edition::Genre::frappe, args[0]}, true);
}

bool Ecran::inserer_primaire() {
    tk::Resultat primaire = interp_.appeler({"::tk::GetSelection", CHEMIN, "PRIMARY"});
    if (!primaire) {
        // Nothing selected anywhere: nothing to type. Held, but too large
        // for the toolkit to receive: refused.
        if (!selection_detenue("PRIMARY")) return true;
        refuser();
        return false;
    }
    if (primaire->empty()) return true;
    return saisir({core::Edition::Genre::frappe, *primaire}, true);
}

std::optional<std::string> Ecran::presse_papiers(bool& refuse) {
    refuse = false;
    tk::Resultat colle = interp_.appeler({"::tk::GetSelection", CHEMIN, "CLIPBOARD"});
    if (!colle) {
        // An empty clipboard: nothing to paste, silently. A clipboard whose
        // text the toolkit cannot receive (from about half a megabyte on:
        // "selection property too large"): refused aloud, the field as it
        // was.
        if (!selection_detenue("CLIPBOARD")) return std::nullopt;
        refuser();
        refuse = true;
        return std::nullopt;
    }
    return *colle;
}

bool Ecran::coller() {
    bool refuse = false;
    std::optional<std::string> colle = presse_papiers(refuse);
    if (refuse) return false;
    if (colle && !colle->empty()) saisir({core::Edition::Genre::collage, *colle}, true);
    return true;
}

bool Ecran::coller_a(long index) {
    bool refuse = false;
    std::optional<std::string> colle = presse_papiers(refuse);
    if (!colle || colle->empty()) return !refuse;
    index = std::clamp(index, 0L, longueur());
    return saisir({core::Edition::Genre::insertion, *colle, index}, true);
}

bool Ecran::remplacer_plage(long debut, long fin, std::string_view texte) {
    return saisir({core::Edition::Genre::remplacement, texte, debut, fin}, true);
}

void Ecran::coller_milieu(const std::vector<std::string>& args) {
    if (args.size() != 1) return;
    // Not after a drag with the middle button, which scrolled the view,
    // unless Tk follows Motif strictly.
    const bool motif = interp_.appeler({"set", "::tk_strictMotif"}).valeur_ou("0") != "0";
    const bool deplace = interp_.appeler({"set", "::tk::Priv(mouseMoved)"}).valeur_ou("0") != "0";
    if (!motif && deplace) return;
    const long x = std::strtol(args[0].c_str(), nullptr, 10);
    const long trou = interp_.entier({"::tk::EntryClosestGap", CHEMIN, index(x)}).value_or(0);
    interp_.faire({CHEMIN, "icursor", index(trou)});
    tk::Resultat primaire = interp_.appeler({"::tk::GetSelection", CHEMIN, "PRIMARY"});
    if (primaire && !primaire->empty()) saisir({core::Edition::Genre::insertion, *primaire, trou}, false);
    interp_.faire({"focus", CHEMIN});
}

void Ecran::refuser() { sons_.joue_son("erreur"); }

std::string Ecran::texte() const { return tk::texte(interp_.appeler({CHEMIN, "get"})); }

void Ecran::remplacer(std::string_view texte) {
    interp_.faire({CHEMIN, "delete", 0, "end"});
    interp_.faire({CHEMIN, "insert", "end", texte});
    montrer_fin();
}

void Ecran::ecrire(Aspect a, std::string_view texte) {
    appliquer(a);
    remplacer(texte);
    if (quand_ecrit) quand_ecrit(a, texte);
}

void Ecran::inserer_debut(std::string_view texte) {
    interp_.faire({CHEMIN, "insert", 0, texte});
    montrer_fin();
}

void Ecran::inserer_fin(std::string_view texte) {
    interp_.faire({CHEMIN, "insert", "end", texte});
    montrer_fin();
}

void Ecran::vider() {
    interp_.faire({CHEMIN, "delete", 0, "end"});
    montrer_fin();
}

void Ecran::changer(const core::Changement& changement) {
    // The cursor is read only when the rule places it.
    const long curseur = changement.curseur ? interp_.entier({CHEMIN, "index", "insert"}).value_or(0) : 0;
    faire_changement(changement, curseur);
    montrer_fin();
}

void Ecran::supprimer_dernier() {
    core::EtatChamp e;
    e.longueur = longueur();
    if (std::optional<core::Changement> c = core::decider(e, {core::Edition::Genre::dernier})) changer(*c);
}

bool Ecran::selection_detenue(const char* selection) const {
    // Only its owner's list of forms: a few words, whatever it holds.
    return static_cast<bool>(
        interp_.appeler({"selection", "get", "-displayof", CHEMIN, "-selection", selection, "-type", "TARGETS"}));
}

void Ecran::montrer_fin() {
    interp_.faire({CHEMIN, "xview", "moveto", 1.0});
}

long Ecran::longueur() const {
    std::optional<tk::Objet> fin = interp_.valeur({CHEMIN, "index", "end"});
    return fin ? fin->en_entier().value_or(0) : 0;
}

void Ecran::appliquer(Aspect a) {
    // A look changes no character, so the view is left to the write that
    // follows it.
    switch (a) {
    case Aspect::chrono:
        interp_.faire({CHEMIN, "configure", "-justify", "center"});
        break;
    case Aspect::alerte:
        interp_.faire({CHEMIN, "configure", "-justify", "center", "-bg", look::ALERTE_FOND, "-fg", look::ALERTE_TEXTE});
        break;
    case Aspect::normal:
        interp_.faire({CHEMIN, "configure", "-justify", "right", "-bg", look::ECRAN_FOND, "-fg", look::ECRAN_TEXTE});
        break;
    }
}

}  // namespace app
