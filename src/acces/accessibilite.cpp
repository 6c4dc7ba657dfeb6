/*
 * Finds the session bus, then, after the window's first drawing, loads through dlopen a module
 * that watches the desktop's switch; when that module reports the switch on, it drops the watch
 * and loads the bridge module. Two host classes adapt Tk and the model to the modules' interfaces:
 * HoteInterrupteurTk gives the watch file watches, timers and its "on" callback, and HoteTk
 * answers the bridge's queries and carries out its actions. The steps run in the order demarrer,
 * veiller, allume, charger, suivre_la_fenetre. Deferred steps are kept in plus_tard_ so that the
 * destructor can cancel them.
 */
#include "acces/accessibilite.hpp"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tk/frappes.hpp"
#include "tk/veille.hpp"

#ifndef VORNICELLE_MODULEDIR_RELATIF
// The module folder relative to the executable's own folder. It is used only when the module is
// not beside the program, and a build can define it otherwise.
#define VORNICELLE_MODULEDIR_RELATIF "../lib/vornicelle"
#endif

namespace acces {
namespace fs = std::filesystem;

// A non-empty DBUS_SESSION_BUS_ADDRESS wins as it is. The fallback is $XDG_RUNTIME_DIR/bus, and
// nothing here connects to it.
std::string adresse_bus_de_session() {
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return a;
    const char* run = std::getenv("XDG_RUNTIME_DIR");
    if (!run || !*run) return {};
    const std::string socket = std::string(run) + "/bus";
    struct stat st {};
    // A missing path, or a file there that is not a socket, gives empty, and demarrer then loads
    // nothing.
    if (::stat(socket.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return {};
    // In an address, a value's bytes other than these are written %XX.
    std::string adresse = "unix:path=";
    // Each byte is escaped on its own: a socket path of only letters, digits and slashes passes
    // through unchanged, while a space becomes "%20". Reading the bytes as unsigned char keeps
    // bytes above 127 at two hex digits, so x[4] holds '%', two digits and the terminator.
    for (const unsigned char c : socket) {
        const bool simple = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (simple || c == '-' || c == '_' || c == '/' || c == '.' || c == '\\' || c == '*') {
            adresse += static_cast<char>(c);
        } else {
            char x[4];
            std::snprintf(x, sizeof x, "%%%02x", c);
            adresse += x;
        }
    }
    return adresse;
}

namespace {

// Ties a Tk file watch to the lifetime of the Tenue that the module holds.
class TenueVeille final : public Tenue {
public:
    TenueVeille(int fd, int masque, std::function<void(int)> action) : veille_(fd, masque, std::move(action)) {}

private:
    tk::Veille veille_;
};

// Dropping the holder cancels its scheduled job through the same Planificateur.
class TenueMinuterie final : public Tenue {
public:
    TenueMinuterie(systeme::Planificateur& p, int delai_ms, std::function<void()> action)
        : p_(p), job_(p.planifier(delai_ms, std::move(action))) {}
    ~TenueMinuterie() override { p_.annuler(job_); }

private:
    systeme::Planificateur& p_;
    systeme::Job job_;
};

// Shared by both hosts, so the watch and the bridge get the same kind of file watch.
std::unique_ptr<Tenue> surveiller_tk(int fd, int masque, std::function<void(int)> action) {
    return std::make_unique<TenueVeille>(fd, masque, std::move(action));
}

// A module's entry point. The module is beside the program (in the build
// tree), else in the installed program's folder of private shared objects
// (lib/<triplet>/vornicelle on Debian).
void* ouvrir_module(const char* nom, const char* point_entree) {
    std::error_code ec;
    // The executable's real location, not the working directory, anchors both candidate paths. A
    // failed read gives nullptr.
    const fs::path dossier = fs::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec) return nullptr;
    // The build tree's copy beside the program is tried before the installed folder. A missing
    // file or a failed dlopen falls through to the next candidate.
    for (const fs::path& p : {dossier / nom, dossier / VORNICELLE_MODULEDIR_RELATIF / nom}) {
        if (!fs::exists(p, ec)) continue;
        // Never unloaded: the types the bridge registers with GLib stay
        // registered, and libdbus keeps its own state.
        if (void* m = dlopen(p.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) return dlsym(m, point_entree);
    }
    return nullptr;
}

}  // namespace

class Accessibilite::HoteInterrupteurTk final : public HoteInterrupteur {
public:
    HoteInterrupteurTk(systeme::Planificateur& minuterie, std::function<void()> quand_allume)
        : minuterie_(minuterie), quand_allume_(std::move(quand_allume)) {}
    // The callback comes from veiller and defers the swap from the watch to the bridge.
    void allume() override { quand_allume_(); }
    std::unique_ptr<Tenue> surveiller(int fd, int masque, std::function<void(int)> action) override {
        return surveiller_tk(fd, masque, std::move(action));
    }
    std::unique_ptr<Tenue> minuterie(int delai_ms, std::function<void()> action) override {
        return std::make_unique<TenueMinuterie>(minuterie_, delai_ms, std::move(action));
    }

private:
    systeme::Planificateur& minuterie_;
    std::function<void()> quand_allume_;
};

class Accessibilite::HoteTk final : public Hote {
public:
    HoteTk(const tk::Interp& interp, Modele& modele, systeme::Planificateur& minuterie)
        : interp_(interp), modele_(modele), minuterie_(minuterie) {}

    std::string titre() override { return tk::texte(interp_.appeler({"wm", "title", "."})); }
    std::vector<Controle> controles() override { return modele_.controles(); }
    // An Entry gives its contents through "get"; other widgets give their -text option. A missing
    // widget or a failed call gives an empty text.
    std::string texte(const std::string& chemin) override {
        if (!interp_.existe(chemin)) return {};
        if (tk::texte(interp_.appeler({"winfo", "class", chemin})) == "Entry")
            return interp_.appeler({chemin, "get"}).valeur_ou(std::string());
        return interp_.appeler({chemin, "cget", "-text"}).valeur_ou(std::string());
    }
    long curseur(const std::string& chemin) override {
        // The insert index; 0 when the query fails.
        return interp_.entier({chemin, "index", "insert"}).value_or(0);
    }
    bool coche(const std::string& chemin) override {
        // A radio button is checked when its global variable equals its -value. For example,
        // -variable mode, -value 2 and ::mode set to 2 give true. Any failed lookup reads as
        // unchecked.
        tk::Resultat variable = interp_.appeler({chemin, "cget", "-variable"});
        tk::Resultat valeur = interp_.appeler({chemin, "cget", "-value"});
        if (!variable || !valeur) return false;
        tk::Resultat v = interp_.appeler({"set", "::" + *variable});
        return v && *v == *valeur;
    }
    std::string focus() override { return interp_.appeler({"focus"}).valeur_ou(std::string()); }
    Boite boite(const std::string& chemin) override {
        // Screen position and size. A missing widget gives an empty Boite, and each failed query
        // gives 0.
        if (!interp_.existe(chemin)) return {};
        auto n = [&](const char* quoi) { return static_cast<int>(interp_.entier({"winfo", quoi, chemin}).value_or(0)); };
        return {n("rootx"), n("rooty"), n("width"), n("height")};
    }
    // As a real click: nothing while a grab holds another window (the
    // question's, over the main window).
    void activer(const std::string& chemin) override {
        // Checked now and again when the job runs, since a grab may start in between. The
        // zero-delay job runs the click outside the bridge's own call. A question's buttons are
        // invoked through Tk; other controls run the model's click.
        if (!atteignable(chemin)) return;
        minuterie_.planifier(0, [this, chemin] {
            if (!atteignable(chemin)) return;
            if (bouton_de_question(chemin))
                interp_.faire({chemin, "invoke"});
            else
                modele_.activer(chemin);
            ++entrees_;
        });
    }
    std::optional<Question> question() override {
        const std::optional<Question>& q = modele_.question();
        // A question counts only once Tk has built its window.
        if (!q || !interp_.existe(q->chemin)) return std::nullopt;
        return q;
    }
    long entrees() override { return entrees_; }
    // Public so that the key and click binding in suivre_la_fenetre can count the user's own
    // entries too.
    long entrees_ = 0;
    void donner_focus(const std::string& chemin) override {
        if (interp_.existe(chemin) && atteignable(chemin)) interp_.faire({"focus", chemin});
    }
    bool editer(const std::string& chemin, long debut, long fin, std::string_view texte) override {
        // Edits go through the control's own Editable; false when the control has none.
        Editable* e = modele_.editable(chemin);
        return e && e->remplacer_plage(debut, fin, texte);
    }
    bool coller(const std::string& chemin, long index) override {
        Editable* e = modele_.editable(chemin);
        return e && e->coller_a(index);
    }
    void copier(const std::string& chemin, long debut, long fin) override {
        // An empty or reversed range copies nothing. Otherwise the clipboard is cleared and then
        // given exactly the extracted range.
        if (!interp_.existe(chemin) || fin <= debut) return;
        const std::string t = extrait(texte(chemin), {debut, fin});
        interp_.faire({"clipboard", "clear", "-displayof", chemin});
        interp_.faire({"clipboard", "append", "-displayof", chemin, "--", t});
    }
    void placer_curseur(const std::string& chemin, long index) override {
        if (interp_.existe(chemin)) interp_.faire({chemin, "icursor", tk::Mot(tk::Objet::entier(index))});
    }
    void suivre(Pont& pont) override {
        // charger sets quand_suivre, first to a flag and then to suivre_la_fenetre.
        if (quand_suivre) quand_suivre(pont);
    }
    std::function<void(Pont&)> quand_suivre;
    std::unique_ptr<Tenue> surveiller(int fd, int masque, std::function<void(int)> action) override {
        return surveiller_tk(fd, masque, std::move(action));
    }
    std::unique_ptr<Tenue> minuterie(int delai_ms, std::function<void()> action) override {
        return std::make_unique<TenueMinuterie>(minuterie_, delai_ms, std::move(action));
    }

private:
    bool atteignable(const std::string& chemin) const {
        const std::string g = tk::texte(interp_.appeler({"grab", "current"}));
        // Reachable with no grab, with a grab on the main window, or inside the grab's window. For
        // example, with a grab on ".q", ".q.oui" is reachable but ".quitter" is not, because the
        // prefix must end with a dot.
        return g.empty() || g == "." || chemin == g || chemin.starts_with(g + ".");
    }
    bool bouton_de_question(const std::string& chemin) const {
        const std::optional<Question>& q = modele_.question();
        if (!q) return false;
        for (const Controle& b : q->boutons)
            if (b.chemin == chemin) return interp_.existe(chemin);
        return false;
    }

    const tk::Interp& interp_;
    Modele& modele_;
    systeme::Planificateur& minuterie_;
};

Accessibilite::Accessibilite(const tk::Interp& interp, Modele& modele, systeme::Planificateur& minuterie)
    : interp_(interp), modele_(modele), minuterie_(minuterie) {}

Accessibilite::~Accessibilite() {
    // The pending job is cancelled first so a deferred veiller or charger never runs on a
    // destroyed object. The model's callbacks, which capture this, are emptied before the watch
    // and the bridge are released, so that none reaches a freed bridge.
    systeme::annuler_et_oublier(minuterie_, plus_tard_);
    modele_.quand_controles_changent = {};
    modele_.quand_titre_change = {};
    modele_.quand_alerte = {};
    modele_.quand_question_change = {};
    modele_.quand_lecture = {};
    frappes_.reset();
    modele_.quand_texte_va_changer = {};
    interrupteur_.reset();
    pont_.reset();
}

void Accessibilite::demarrer() {
    const std::string adresse = adresse_bus_de_session();
    // Without a session bus, no module is ever loaded.
    if (adresse.empty()) return;
    // After the window's first drawing, which runs when the loop is idle.
    const std::string apres = interp_.commande_de(".", [this, adresse](const auto&) {
        plus_tard_ = minuterie_.planifier(0, [this, adresse] {
            plus_tard_.reset();
            veiller(adresse);
        });
    });
    interp_.faire({"after", "idle", apres});
}

void Accessibilite::veiller(const std::string& adresse) {
    auto ouvrir = reinterpret_cast<OuvertureInterrupteur>(ouvrir_module(NOM_MODULE_INTERRUPTEUR, POINT_ENTREE_INTERRUPTEUR));
    // A missing module or entry point leaves the window as it is.
    if (!ouvrir) return;
    hote_interrupteur_ = std::make_unique<HoteInterrupteurTk>(minuterie_, [this] {
        // Out of the watch's own call: it goes, its work done, and the
        // bridge comes.
        plus_tard_ = minuterie_.planifier(0, [this] {
            plus_tard_.reset();
            interrupteur_.reset();
            charger();
        });
    });
    // The watch gets a raw pointer to its host. hote_interrupteur_ is declared before
    // interrupteur_, so the host outlives the watch.
    interrupteur_.reset(ouvrir(hote_interrupteur_.get(), adresse.c_str()));
}

void Accessibilite::charger() {
    // Loads the bridge only once, even if the switch reports on again.
    if (pont_) return;
    auto ouvrir = reinterpret_cast<Ouverture>(ouvrir_module(NOM_MODULE, POINT_ENTREE));
    if (!ouvrir) return;
    hote_ = std::make_unique<HoteTk>(interp_, modele_, minuterie_);
    // The bridge asks to follow the window as it opens, before it is ours.
    bool suivre = false;
    hote_->quand_suivre = [&suivre](Pont&) { suivre = true; };
    pont_.reset(ouvrir(hote_.get()));
    hote_->quand_suivre = [this](Pont&) { suivre_la_fenetre(); };
    if (suivre) suivre_la_fenetre();
}

void Accessibilite::suivre_la_fenetre() {
    // Wires everything once; a second request does nothing.
    if (!pont_ || suivie_) return;
    suivie_ = true;
    modele_.quand_controles_changent = [this] { pont_->controles_changes(); };
    modele_.quand_titre_change = [this] { pont_->titre_change(); };
    modele_.quand_alerte = [this](const std::string& chemin, const std::string& texte) { pont_->alerte(chemin, texte); };
    modele_.quand_lecture = [this](const std::string& chemin) { pont_->lecture(chemin); };
    // The question's window exists only once Tk has built it, which its
    // first focus tells.
    modele_.quand_question_change = [this] { pont_->question_change(); };
    // Every key goes to the screen readers first.
    frappes_ = std::make_unique<tk::Frappes>([this](const tk::Frappe& f) {
        return pont_->touche({f.appui, f.etat, f.keysym, f.code, f.texte, f.temps});
    });
    // Every change of the focus within the window, and its loss.
    const std::string focus = interp_.commande_de(".", [this](const auto&) {
        pont_->question_change();
        pont_->focus_change();
    });
    // The leading "+" adds to the existing bindings of "all" instead of replacing them.
    interp_.faire({"bind", "all", "<FocusIn>", "+" + focus});
    interp_.faire({"bind", "all", "<FocusOut>", "+" + focus});
    // After every key press and click: the bindings of "all" come last. The
    // display's cursor may have moved (Left, Home, a click).
    std::vector<std::string> textes;
    // The list of text controls is taken once, here. Text controls declared later get no cursor
    // events.
    for (const Controle& c : modele_.controles())
        if (c.role == Role::texte) textes.push_back(c.chemin);
    const std::string entree = interp_.commande_de(".", [this, textes](const auto&) {
        ++hote_->entrees_;
        for (const std::string& t : textes) pont_->curseur_change(t);
    });
    interp_.faire({"bind", "all", "<KeyPress>", "+" + entree});
    interp_.faire({"bind", "all", "<ButtonRelease>", "+" + entree});
    // The field's check tells each insert and deletion before the entry
    // makes it; the write that follows is that change.
    modele_.quand_texte_va_changer = [this](const std::string& chemin, ChangementTexte c) {
        // Only one pending change is kept per control; a newer check replaces an older one.
        attente_[chemin] = std::move(c);
    };
    for (const Controle& c : modele_.controles()) {
        if (c.role == Role::texte) {
            // Every write into the field, whoever makes it, sets its variable.
            const std::string variable = "::acces_texte" + c.chemin;
            interp_.faire({c.chemin, "configure", "-textvariable", variable});
            const std::string ecrit = interp_.commande_de(c.chemin, [this, chemin = c.chemin](const auto&) {
                auto a = attente_.find(chemin);
                // A write with no pending change, such as the initial fill, tells the bridge
                // nothing.
                if (a == attente_.end()) return;
                const ChangementTexte changement = std::move(a->second);
                // The entry is erased before the bridge is told, so a write made during
                // texte_change cannot reuse it.
                attente_.erase(a);
                pont_->texte_change(chemin, changement);
            });
            interp_.faire({"trace", "add", "variable", variable, "write", ecrit});
        } else if (c.role == Role::radio) {
            tk::Resultat variable = interp_.appeler({c.chemin, "cget", "-variable"});
            // A radio button without a variable is skipped. Buttons that share a variable each add
            // a trace to it.
            if (!variable) continue;
            const std::string coche = interp_.commande_de(c.chemin, [this](const auto&) { pont_->coche_change(); });
            interp_.faire({"trace", "add", "variable", "::" + *variable, "write", coche});
        }
    }
}

}  // namespace acces
