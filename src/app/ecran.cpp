#include "app/ecran.hpp"

#include <cstdlib>

#include "look/polices.hpp"
#include "unicode/lecture.hpp"

namespace app {
namespace {

// The number of characters of a well-formed UTF-8 text.
long caracteres(std::string_view utf8) {
    long n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

void Ecran::creer() {
    // The ring's colour without the focus stays Tk's own.
    widgets::Manque manque =
        widgets::construire(interp_, echelle_, CHEMIN, [this](const std::string& chemin, widgets::Echelle e) {
            interp_.faire({"entry", chemin, "-font", tk::police(apparence::POLICE_ECRAN), "-justify", "right", "-bg",
                           apparence::ECRAN_FOND, "-fg", apparence::ECRAN_TEXTE, "-bd", e.px(apparence::BORD_ECRAN), "-relief", "sunken", "-highlightthickness",
                           e.px(EPAISSEUR_ANNEAU), "-highlightcolor", COULEUR_ANNEAU_FOCUS});
        });
    // What the field lacks at a larger scale goes inside its border; an odd
    // pixel goes to the right of it or below it.
    const int marge = echelle_.px(apparence::MARGE_ECRAN);
    interp_.faire({"grid", CHEMIN, "-row", apparence::RANGEE_ECRAN, "-column", apparence::PREMIERE_COLONNE, "-columnspan",
                   apparence::COLONNES, "-padx",
                   widgets::marges(marge, marge + manque.largeur % 2), "-pady",
                   widgets::marges(marge, marge + manque.hauteur % 2), "-ipadx", manque.largeur / 2, "-ipady",
                   manque.hauteur / 2});
    // Every insert passes the check first, whatever makes it: a key, a
    // paste, the program. Tk substitutes the %-fields as list elements.
    interp_.faire({CHEMIN, "configure", "-validate", "key", "-validatecommand",
                   tk::liste({interp_.fonction_de(CHEMIN, [this](const auto& args) { return valider(args); }), "%d",
                              "%i", "%S"})});
    interp_.faire({"bindtags", CHEMIN, tk::liste({TAG_AVANT, CHEMIN, "Entry", TAG_APRES, ".", "all"})});
    interp_.faire({"bind", TAG_AVANT, "<KeyPress>",
                   tk::liste({interp_.filtre_de(CHEMIN, [this](const auto& args) { return avant_touche(args); }),
                              "%A", "%K"})});
    // The middle button's paste.
    interp_.faire({"bind", TAG_AVANT, "<ButtonRelease>",
                   interp_.commande_de(CHEMIN, [this](const auto&) { debut_saisie(); })});
    // Runs before the entry class's own paste, which then inserts at the
    // cursor; after the start of the event, so that the selection it takes
    // away is an edit of the event.
    interp_.faire({"bind", CHEMIN, "<<Paste>>",
                   interp_.filtre_de(CHEMIN, [this](const auto&) { return preparer_collage(); })});
    // Every event by which the user can insert text.
    const std::string apres = interp_.commande_de(CHEMIN, [this](const auto&) { apres_saisie(); });
    for (const char* evenement : {"<KeyPress>", "<ButtonRelease>", "<<Paste>>", "<<PasteSelection>>"})
        interp_.faire({"bind", TAG_APRES, evenement, apres});
}

std::string Ecran::valider(const std::vector<std::string>& args) {
    if (args.size() != 3 || args[0] != "1") {
        zero_avant_ = false;
        return "1";
    }
    if (!unicode::plan_de_base(args[2])) {
        refuser();
        return "0";
    }
    // Only the event's first edit, made on the lone "0", replaces it.
    if (zero_avant_) dans_le_zero_ = Insertion{std::strtol(args[1].c_str(), nullptr, 10), caracteres(args[2])};
    zero_avant_ = false;
    return "1";
}

void Ecran::debut_saisie() {
    zero_avant_ = zero_seul();
    dans_le_zero_.reset();
}

bool Ecran::avant_touche(const std::vector<std::string>& args) {
    debut_saisie();
    if (args.size() != 2) return true;
    std::string texte = args[0];
    // The Insert key types the X selection at the cursor.
    if (args[1] == "Insert") {
        tk::Resultat primaire = interp_.appeler({"::tk::GetSelection", CHEMIN, "PRIMARY"});
        if (!primaire && selection_detenue("PRIMARY")) {
            refuser();  // held, but too large for the toolkit to receive
            return false;
        }
        texte = primaire.valeur_ou(std::string());
    }
    if (unicode::plan_de_base(texte)) return true;
    refuser();
    return false;
}

void Ecran::apres_saisie() {
    zero_avant_ = false;
    if (!dans_le_zero_) return;
    Insertion i = *dans_le_zero_;
    dans_le_zero_.reset();
    // The "0" stands after the inserted text or before it, and nothing else
    // has changed since.
    if (longueur() != i.longueur + 1) return;
    const std::string t = texte();
    if (i.index == 0 ? t.back() == '0' : t.front() == '0')
        interp_.faire({CHEMIN, "delete", tk::Mot(tk::Objet::entier(i.index == 0 ? i.longueur : 0))});
}

void Ecran::refuser() { sons_.joue_son("erreur"); }

bool Ecran::zero_seul() const { return longueur() == 1 && noyau::zero_seul(texte()); }

std::string Ecran::texte() const { return tk::texte(interp_.appeler({CHEMIN, "get"})); }

void Ecran::remplacer(std::string_view texte) {
    vider();
    inserer_fin(texte);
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

void Ecran::supprimer_dernier() {
    // On an empty field the index is 0 and nothing goes.
    long dernier = longueur() - 1;
    interp_.faire({CHEMIN, "delete", tk::Mot(tk::Objet::entier(dernier < 0 ? 0 : dernier)), "end"});
    montrer_fin();
}

bool Ecran::selection_detenue(const char* selection) const {
    // Only its owner's list of forms: a few words, whatever it holds.
    return static_cast<bool>(
        interp_.appeler({"selection", "get", "-displayof", CHEMIN, "-selection", selection, "-type", "TARGETS"}));
}

bool Ecran::preparer_collage() {
    tk::Resultat colle = interp_.appeler({"::tk::GetSelection", CHEMIN, "CLIPBOARD"});
    if (!colle) {
        // An empty clipboard: nothing to paste, silently. A clipboard whose
        // text the toolkit cannot receive (from about half a megabyte on:
        // "selection property too large"): refused aloud, the field as it
        // was, and the entry's own paste does not try again.
        if (!selection_detenue("CLIPBOARD")) return true;
        refuser();
        return false;
    }
    // A text that the field refuses: the selection stays, as the paste
    // does nothing (the check sounds the refusal).
    if (!unicode::plan_de_base(*colle)) return true;
    tk::Resultat selection = interp_.appeler({CHEMIN, "selection", "present"});
    if (!selection || *selection != "1") return true;
    interp_.faire({CHEMIN, "icursor", "sel.first"});
    interp_.faire({CHEMIN, "delete", "sel.first", "sel.last"});
    return true;
}

void Ecran::montrer_fin() {
    interp_.faire({CHEMIN, "xview", "moveto", 1.0});
    // Whatever the program wrote is no user's insert into the lone "0".
    zero_avant_ = false;
    dans_le_zero_.reset();
}

long Ecran::longueur() const {
    std::optional<tk::Objet> fin = interp_.valeur({CHEMIN, "index", "end"});
    return fin ? fin->en_entier().value_or(0) : 0;
}

void Ecran::aspect(std::string_view justify, std::string_view bg, std::string_view fg) {
    if (bg.empty())
        interp_.faire({CHEMIN, "configure", "-justify", justify});
    else
        interp_.faire({CHEMIN, "configure", "-justify", justify, "-bg", bg, "-fg", fg});
    montrer_fin();
}

void Ecran::aspect_chrono() { aspect("center", {}, {}); }
void Ecran::aspect_alerte() { aspect("center", apparence::ALERTE_FOND, apparence::ALERTE_TEXTE); }
void Ecran::aspect_normal() { aspect("right", apparence::ECRAN_FOND, apparence::ECRAN_TEXTE); }

}  // namespace app
