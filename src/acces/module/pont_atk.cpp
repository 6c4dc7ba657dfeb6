// The accessibility bridge module: the window's controls as ATK objects,
// carried to screen readers by Debian's AT-SPI adaptor (atk-bridge). The
// program opens it once the desktop's switch is on: it starts the adaptor
// at once. GLib's main context, where the adaptor's D-Bus connection runs,
// turns on the window's event loop, by watching its file descriptors.
#include <atk-bridge.h>
#include <atk/atk.h>
#include <atspi/atspi.h>
#include <dbus/dbus.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "acces/pont.hpp"

namespace {

using acces::Controle;
using acces::Hote;
using acces::Question;
using acces::Role;

// ---- GLib's main context, run from the window's loop -----------------

class Boucle {
public:
    explicit Boucle(Hote& hote) : hote_(hote), contexte_(g_main_context_default()) {
        g_main_context_acquire(contexte_);
        preparer();
    }
    Boucle(const Boucle&) = delete;
    Boucle& operator=(const Boucle&) = delete;
    ~Boucle() {
        veilles_.clear();
        minuterie_.reset();
        g_main_context_release(contexte_);
    }

    // Asks the context what to wait for, and waits for it on the window's
    // loop: its descriptors, and its own delay if it has one.
    void preparer() {
        if (en_cours_) return;
        g_main_context_prepare(contexte_, &priorite_);
        gint delai = -1;
        for (;;) {
            const gint n = g_main_context_query(contexte_, priorite_, &delai, fds_.data(),
                                                static_cast<gint>(fds_.size()));
            const bool assez = static_cast<size_t>(n) <= fds_.size();
            fds_.resize(static_cast<size_t>(n));
            if (assez) break;
        }
        std::map<int, int> masques;
        for (const GPollFD& f : fds_) {
            int m = 0;
            if (f.events & (G_IO_IN | G_IO_HUP | G_IO_ERR)) m |= Hote::LECTURE;
            if (f.events & G_IO_OUT) m |= Hote::ECRITURE;
            if (f.events & G_IO_PRI) m |= Hote::EXCEPTION;
            masques[f.fd] |= m;
        }
        veilles_.clear();
        for (const auto& [fd, m] : masques) veilles_.push_back(hote_.surveiller(fd, m, [this](int) { tour(); }));
        minuterie_.reset();
        if (delai >= 0) minuterie_ = hote_.minuterie(delai, [this] { tour(); });
    }

    // Something is ready: the context checks and dispatches, then is asked
    // again.
    void tour() {
        if (en_cours_) return;
        for (GPollFD& f : fds_) f.revents = 0;
        g_poll(fds_.data(), static_cast<guint>(fds_.size()), 0);
        en_cours_ = true;
        if (g_main_context_check(contexte_, priorite_, fds_.data(), static_cast<gint>(fds_.size())))
            g_main_context_dispatch(contexte_);
        en_cours_ = false;
        preparer();
    }

private:
    Hote& hote_;
    GMainContext* contexte_;
    gint priorite_ = 0;
    bool en_cours_ = false;
    std::vector<GPollFD> fds_;
    std::vector<std::unique_ptr<acces::Tenue>> veilles_;
    std::unique_ptr<acces::Tenue> minuterie_;
};

// ---- The accessible objects --------------------------------------------

class PontAtk;
PontAtk* pont_actif = nullptr;  // ATK's root is global: there is one window

// Every object of ours: `index` is the control's rank in reading order,
// or one of these two.
constexpr int RACINE = -2;
// How long after the adaptor's start the window says it is active, and
// how long it then waits for a reader to ask about it before saying it once
// more (on a loaded machine the adaptor may not have learned the readers'
// listeners in time, and drops the first saying).
constexpr int ANNONCE_MS = 500;
constexpr int RELANCE_MS = 1500;
// How many times a reader asked for the objects' children or states.
long requetes = 0;
constexpr int FENETRE = -1;
// The objects beside the window: the notification that speaks alerts to
// the readers that predate announcements, and the question with its
// message (rank 0) and its buttons (rank 1 on), while it is open.
constexpr int NOTIFICATION = -3;
constexpr int QUESTION = -4;
constexpr int QUESTION_0 = -10;
int rang_question(int index) { return index <= QUESTION_0 ? QUESTION_0 - index : -1; }
struct Objet {
    AtkObject parent;
    int index;
};

AtkObjectClass* classe_parente = nullptr;

Objet* objet(gpointer p) { return reinterpret_cast<Objet*>(p); }

class PontAtk final : public acces::Pont {
public:
    explicit PontAtk(Hote& hote);
    ~PontAtk() override;

    void titre_change() override;
    void controles_changes() override;
    void texte_change(const std::string& chemin, const acces::ChangementTexte& changement) override;
    void curseur_change(const std::string& chemin) override;
    void focus_change() override;
    void coche_change() override;
    bool touche(const acces::Touche& touche) override;
    void alerte(const std::string& chemin, const std::string& texte) override;
    void lecture(const std::string& chemin) override;
    void question_change() override;

    // Every announcement, ours or another's, as it is sent.
    void annonce_emise(const std::string& texte);

    // Read by the objects.
    Hote& hote() { return hote_; }
    AtkObject* racine() { return racine_; }
    AtkObject* fenetre() { return fenetre_; }
    int nombre() const { return static_cast<int>(objets_.size()); }
    AtkObject* enfant(int i) { return i >= 0 && i < nombre() ? objets_[static_cast<size_t>(i)] : nullptr; }
    const Controle* controle(int i) const {
        if (const int k = rang_question(i); k >= 1 && question_ && static_cast<size_t>(k) <= question_->boutons.size())
            return &question_->boutons[static_cast<size_t>(k - 1)];
        return i >= 0 && i < nombre() ? &controles_[static_cast<size_t>(i)] : nullptr;
    }
    // Any object of ours by its index; null when there is none.
    AtkObject* objet_de(int i);
    AtkObject* notification() { return notification_; }
    bool notification_montree() const { return notification_montree_; }
    const std::optional<Question>& question() const { return question_; }
    int nombre_question() const { return static_cast<int>(objets_question_.size()); }
    bool dans_question(int i) const { return i == QUESTION || rang_question(i) >= 0; }
    int focus() const { return focus_; }
    bool a_le_focus(int i) const { return i == focus_ && (i >= 0 || rang_question(i) >= 1); }
    bool est_coche(int i) const { return i >= 0 && static_cast<size_t>(i) < coches_.size() && coches_[static_cast<size_t>(i)]; }

private:
    void construire();
    void decrire(int i);
    void apres() { boucle_->preparer(); }

    Hote& hote_;
    std::unique_ptr<Boucle> boucle_;
    bool active_ = false;  // the adaptor runs
    AtkObject* racine_ = nullptr;
    AtkObject* fenetre_ = nullptr;
    std::vector<Controle> controles_;
    std::vector<AtkObject*> objets_;
    // Each text control's length, in characters, followed from its changes,
    // and its cursor as last told.
    std::vector<long> longueurs_;
    std::vector<long> curseurs_;
    int texte_de_chemin(const std::string& chemin) const;
    void dire_curseur(size_t i, bool toujours);
    // A text control emptied and written anew (a result, an error, the
    // "0" of a reset): its text before, and the input count at the write.
    struct Reecriture {
        bool videe = false;
        std::string avant;
    };
    std::vector<Reecriture> reecritures_;
    std::unique_ptr<acces::Tenue> verification_;
    void annoncer_si_reponse(size_t i, long entrees, const std::string& avant);
    std::vector<bool> coches_;
    int focus_ = -1;
    bool fenetre_active_ = false;  // the keyboard focus is in the window
    std::unique_ptr<acces::Tenue> annonce_;
    std::unique_ptr<acces::Tenue> relance_;
    void annoncer_fenetre();

    // Alerts, and the readers that do not hear announcements.
    void ecouter_annonces();
    bool lecteurs_ecoutent_annonces();
    void montrer_notification(const std::string& texte);
    AtkObject* notification_ = nullptr;
    bool notification_montree_ = false;
    std::string derniere_annonce_;
    long annonces_ = 0;
    std::unique_ptr<acces::Tenue> alerte_;
    // The question and its objects: the box, then its message and buttons.
    std::optional<Question> question_;
    AtkObject* objet_question_ = nullptr;
    std::vector<AtkObject*> objets_question_;
    bool question_active_ = false;  // the focus is in the question
    void construire_question();
    void detruire_question();
    // Which window is active follows the focus: the main one, the
    // question, or none.
    void activer_fenetres(bool principale, bool question);
};

// -- AtkObject

// The root's children: the window, the notification, the question while
// open.
gint nombre_enfants(AtkObject* o) {
    ++requetes;
    if (!pont_actif) return 0;
    if (objet(o)->index == RACINE) return pont_actif->question() ? 3 : 2;
    if (objet(o)->index == FENETRE) return pont_actif->nombre();
    if (objet(o)->index == QUESTION) return pont_actif->nombre_question();
    return 0;
}

AtkObject* ref_enfant(AtkObject* o, gint i) {
    ++requetes;
    if (!pont_actif) return nullptr;
    AtkObject* e = nullptr;
    if (objet(o)->index == RACINE)
        e = i == 0 ? pont_actif->fenetre() : i == 1 ? pont_actif->notification() : i == 2 ? pont_actif->objet_de(QUESTION) : nullptr;
    if (objet(o)->index == FENETRE) e = pont_actif->enfant(i);
    if (objet(o)->index == QUESTION) e = pont_actif->objet_de(QUESTION_0 - i);
    return e ? ATK_OBJECT(g_object_ref(e)) : nullptr;
}

gint index_dans_parent(AtkObject* o) {
    const int i = objet(o)->index;
    if (const int k = rang_question(i); k >= 0) return k;
    return i == RACINE ? -1 : i == FENETRE ? 0 : i == NOTIFICATION ? 1 : i == QUESTION ? 2 : i;
}

AtkStateSet* ref_etats(AtkObject* o) {
    ++requetes;
    AtkStateSet* s = classe_parente->ref_state_set(o);
    const int i = objet(o)->index;
    if (!pont_actif || i == RACINE) return s;
    for (AtkStateType e : {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_VISIBLE, ATK_STATE_SHOWING})
        atk_state_set_add_state(s, e);
    if (i == NOTIFICATION) {
        if (!pont_actif->notification_montree()) atk_state_set_remove_state(s, ATK_STATE_SHOWING);
        return s;
    }
    if (i == FENETRE || i == QUESTION) {
        // Active: the one that holds the focus.
        const bool question = pont_actif->dans_question(pont_actif->focus());
        if (!pont_actif->hote().focus().empty() && question == (i == QUESTION))
            atk_state_set_add_state(s, ATK_STATE_ACTIVE);
        if (i == QUESTION) atk_state_set_add_state(s, ATK_STATE_MODAL);
        return s;
    }
    const Controle* c = pont_actif->controle(i);
    if (!c) return s;
    if (c->role != Role::etiquette && c->role != Role::lien) atk_state_set_add_state(s, ATK_STATE_FOCUSABLE);
    if (pont_actif->a_le_focus(i)) atk_state_set_add_state(s, ATK_STATE_FOCUSED);
    if (c->role == Role::texte) {
        atk_state_set_add_state(s, ATK_STATE_EDITABLE);
        atk_state_set_add_state(s, ATK_STATE_SINGLE_LINE);
    }
    if (c->role == Role::radio || c->role == Role::bascule) {
        atk_state_set_add_state(s, ATK_STATE_CHECKABLE);
        if (pont_actif->est_coche(i)) atk_state_set_add_state(s, ATK_STATE_CHECKED);
    }
    return s;
}

void classe_objet(gpointer classe, gpointer) {
    classe_parente = ATK_OBJECT_CLASS(g_type_class_peek_parent(classe));
    AtkObjectClass* k = ATK_OBJECT_CLASS(classe);
    k->get_n_children = nombre_enfants;
    k->ref_child = ref_enfant;
    k->get_index_in_parent = index_dans_parent;
    k->ref_state_set = ref_etats;
}

const Controle* controle_de(gpointer o) { return pont_actif ? pont_actif->controle(objet(o)->index) : nullptr; }

// -- AtkComponent: where each control stands, and the focus on demand

void etendue(AtkComponent* c, gint* x, gint* y, gint* l, gint* h, AtkCoordType type) {
    *x = *y = *l = *h = 0;
    if (!pont_actif) return;
    const int i = objet(c)->index;
    const Controle* k = controle_de(c);
    acces::Boite b = i == FENETRE ? pont_actif->hote().boite(".") : k ? pont_actif->hote().boite(k->chemin) : acces::Boite{};
    // The question and its message: the question's window.
    if ((i == QUESTION || rang_question(i) == 0) && pont_actif->question())
        b = pont_actif->hote().boite(pont_actif->question()->chemin);
    if (type == ATK_XY_WINDOW) {
        acces::Boite f = pont_actif->hote().boite(".");
        b.x -= f.x;
        b.y -= f.y;
    }
    *x = b.x;
    *y = b.y;
    *l = b.largeur;
    *h = b.hauteur;
}

gboolean prendre_focus(AtkComponent* c) {
    const Controle* k = controle_de(c);
    if (!k || k->role == Role::etiquette || k->role == Role::lien) return FALSE;
    pont_actif->hote().donner_focus(k->chemin);
    return TRUE;
}

void interface_composant(gpointer i, gpointer) {
    auto* iface = static_cast<AtkComponentIface*>(i);
    iface->get_extents = etendue;
    iface->grab_focus = prendre_focus;
}

// -- AtkAction: the one action, "click"

gboolean faire_action(AtkAction* a, gint i) {
    const Controle* k = controle_de(a);
    if (!k || i != 0) return FALSE;
    pont_actif->hote().activer(k->chemin);
    return TRUE;
}
gint nombre_actions(AtkAction*) { return 1; }
const gchar* nom_action(AtkAction*, gint i) { return i == 0 ? "click" : nullptr; }
// The key that does what the click does; null for a control without one.
const gchar* raccourci_action(AtkAction* a, gint i) {
    const Controle* k = controle_de(a);
    return k && i == 0 && !k->raccourci.empty() ? k->raccourci.c_str() : nullptr;
}

void interface_action(gpointer i, gpointer) {
    auto* iface = static_cast<AtkActionIface*>(i);
    iface->do_action = faire_action;
    iface->get_n_actions = nombre_actions;
    iface->get_name = nom_action;
    iface->get_keybinding = raccourci_action;
}

// -- AtkText: the display's text and cursor, offsets in characters

std::string texte_de(gpointer o) {
    const Controle* k = controle_de(o);
    return k ? pont_actif->hote().texte(k->chemin) : std::string();
}

gchar* extrait(const std::string& t, gint debut, gint fin) {
    const glong n = g_utf8_strlen(t.c_str(), -1);
    if (fin < 0 || fin > n) fin = static_cast<gint>(n);
    if (debut < 0) debut = 0;
    if (debut >= fin) return g_strdup("");
    return g_utf8_substring(t.c_str(), debut, fin);
}

gchar* lire_texte(AtkText* t, gint debut, gint fin) { return extrait(texte_de(t), debut, fin); }
gint nombre_caracteres(AtkText* t) { return static_cast<gint>(g_utf8_strlen(texte_de(t).c_str(), -1)); }
gint curseur(AtkText* t) {
    const Controle* k = controle_de(t);
    return k ? static_cast<gint>(pont_actif->hote().curseur(k->chemin)) : 0;
}
gunichar caractere(AtkText* t, gint i) {
    const std::string s = texte_de(t);
    if (i < 0 || i >= g_utf8_strlen(s.c_str(), -1)) return 0;
    return g_utf8_get_char(g_utf8_offset_to_pointer(s.c_str(), i));
}

// A portion of the text, its ends given back: always a string, even empty
// (the adaptor of Debian 12 falls back on another call, which may abort,
// when it gets none).
gchar* portion_rendue(const std::string& s, acces::Portion p, gint* debut, gint* fin) {
    *debut = static_cast<gint>(p.debut);
    *fin = static_cast<gint>(p.fin);
    return g_strdup(acces::extrait(s, p).c_str());
}

gchar* texte_limite(AtkText* t, gint i, AtkTextBoundary limite, acces::Cote cote, gint* debut, gint* fin) {
    using L = acces::Limite;
    const std::string s = texte_de(t);
    L l = L::caractere;
    switch (limite) {
        case ATK_TEXT_BOUNDARY_CHAR: l = L::caractere; break;
        case ATK_TEXT_BOUNDARY_WORD_START: l = L::debut_mot; break;
        case ATK_TEXT_BOUNDARY_WORD_END: l = L::fin_mot; break;
        case ATK_TEXT_BOUNDARY_SENTENCE_START: l = L::debut_phrase; break;
        case ATK_TEXT_BOUNDARY_SENTENCE_END: l = L::fin_phrase; break;
        case ATK_TEXT_BOUNDARY_LINE_START: l = L::debut_ligne; break;
        case ATK_TEXT_BOUNDARY_LINE_END: l = L::fin_ligne; break;
        default: return portion_rendue(s, {}, debut, fin);
    }
    return portion_rendue(s, acces::portion(acces::points_de_code(s), i, l, cote), debut, fin);
}
gchar* texte_avant(AtkText* t, gint i, AtkTextBoundary l, gint* debut, gint* fin) {
    return texte_limite(t, i, l, acces::Cote::avant, debut, fin);
}
gchar* texte_sur(AtkText* t, gint i, AtkTextBoundary l, gint* debut, gint* fin) {
    return texte_limite(t, i, l, acces::Cote::sur, debut, fin);
}
gchar* texte_apres(AtkText* t, gint i, AtkTextBoundary l, gint* debut, gint* fin) {
    return texte_limite(t, i, l, acces::Cote::apres, debut, fin);
}

gchar* chaine_a(AtkText* t, gint i, AtkTextGranularity g, gint* debut, gint* fin) {
    using G = acces::Granularite;
    const std::string s = texte_de(t);
    G granularite = G::caractere;
    switch (g) {
        case ATK_TEXT_GRANULARITY_CHAR: granularite = G::caractere; break;
        case ATK_TEXT_GRANULARITY_WORD: granularite = G::mot; break;
        case ATK_TEXT_GRANULARITY_SENTENCE: granularite = G::phrase; break;
        case ATK_TEXT_GRANULARITY_LINE: granularite = G::ligne; break;
        case ATK_TEXT_GRANULARITY_PARAGRAPH: granularite = G::paragraphe; break;
        default: return portion_rendue(s, {}, debut, fin);
    }
    return portion_rendue(s, acces::portion_chaine(acces::points_de_code(s), i, granularite), debut, fin);
}

// The display's text has one look throughout: a run is the whole text, with
// no attribute beyond the defaults; an offset outside it has an empty run.
AtkAttributeSet* attributs_a(AtkText* t, gint i, gint* debut, gint* fin) {
    const gint n = nombre_caracteres(t);
    *debut = i < 0 ? 0 : i >= n ? n : 0;
    *fin = i < 0 ? 0 : n;
    return nullptr;
}
AtkAttributeSet* attribut(AtkAttributeSet* l, AtkTextAttribute a, const char* valeur) {
    auto* at = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    at->name = g_strdup(atk_text_attribute_get_name(a));
    at->value = g_strdup(valeur);
    return g_slist_prepend(l, at);
}
AtkAttributeSet* attributs_par_defaut(AtkText*) {
    AtkAttributeSet* l = nullptr;
    l = attribut(l, ATK_TEXT_ATTR_EDITABLE, "true");
    l = attribut(l, ATK_TEXT_ATTR_DIRECTION, "ltr");
    l = attribut(l, ATK_TEXT_ATTR_SIZE, "16");
    l = attribut(l, ATK_TEXT_ATTR_FAMILY_NAME, "DejaVu Sans");
    return l;
}

gboolean placer_curseur(AtkText* t, gint i) {
    const Controle* k = controle_de(t);
    if (!k) return FALSE;
    pont_actif->hote().placer_curseur(k->chemin, i);
    pont_actif->curseur_change(k->chemin);
    return TRUE;
}

// The display shows no selection to a screen reader (ATK's default says
// -1, "unknown").
gint nombre_selections(AtkText*) { return 0; }

void interface_texte(gpointer i, gpointer) {
    auto* iface = static_cast<AtkTextIface*>(i);
    iface->get_n_selections = nombre_selections;
    iface->get_text = lire_texte;
    iface->get_character_count = nombre_caracteres;
    iface->get_caret_offset = curseur;
    iface->set_caret_offset = placer_curseur;
    iface->get_character_at_offset = caractere;
    iface->get_text_before_offset = texte_avant;
    iface->get_text_at_offset = texte_sur;
    iface->get_text_after_offset = texte_apres;
    iface->get_string_at_offset = chaine_a;
    iface->get_run_attributes = attributs_a;
    iface->get_default_attributes = attributs_par_defaut;
}

// -- AtkEditableText: a reader's edits, each by the field's own rule

// Every edit ends with the cursor where the rule put it, said if it moved.
template <typename Edition>
gboolean editer(gpointer o, Edition edition) {
    const Controle* k = controle_de(o);
    if (!k) return FALSE;
    const bool fait = edition(pont_actif->hote(), k->chemin);
    if (pont_actif) pont_actif->curseur_change(k->chemin);
    return fait;
}
// ATK's end -1 is the end of the text.
glong fin_de(gint fin) { return fin < 0 ? G_MAXLONG : fin; }

void poser_texte(AtkEditableText* o, const gchar* texte) {
    editer(o, [&](Hote& h, const std::string& c) { return h.editer(c, 0, G_MAXLONG, texte ? texte : ""); });
}
// `longueur` counts characters, as AT-SPI's InsertText does (-1 or more
// than there are: all of them).
void inserer(AtkEditableText* o, const gchar* texte, gint longueur, gint* position) {
    if (!texte || !position) return;
    const std::string t = longueur < 0 ? std::string(texte) : acces::extrait(texte, {0, longueur});
    const gint ici = *position;
    if (editer(o, [&](Hote& h, const std::string& c) { return h.editer(c, ici, ici, t); }))
        *position = ici + static_cast<gint>(acces::caracteres(t));
}
void copier(AtkEditableText* o, gint debut, gint fin) {
    editer(o, [&](Hote& h, const std::string& c) {
        h.copier(c, debut, fin_de(fin));
        return true;
    });
}
void couper(AtkEditableText* o, gint debut, gint fin) {
    editer(o, [&](Hote& h, const std::string& c) {
        h.copier(c, debut, fin_de(fin));
        return h.editer(c, debut, fin_de(fin), "");
    });
}
void supprimer(AtkEditableText* o, gint debut, gint fin) {
    editer(o, [&](Hote& h, const std::string& c) { return h.editer(c, debut, fin_de(fin), ""); });
}
void coller(AtkEditableText* o, gint position) {
    editer(o, [&](Hote& h, const std::string& c) { return h.coller(c, position); });
}

void interface_texte_editable(gpointer i, gpointer) {
    auto* iface = static_cast<AtkEditableTextIface*>(i);
    iface->set_text_contents = poser_texte;
    iface->insert_text = inserer;
    iface->copy_text = copier;
    iface->cut_text = couper;
    iface->delete_text = supprimer;
    iface->paste_text = coller;
}

// A reader's call of an interface that an object lacks (Text on a button)
// is answered by the adaptor with an error, as it should be, but its check
// also prints a critical ("impl_GetText: assertion 'ATK_IS_TEXT
// (user_data)' failed"): those alone are dropped, every other message goes
// to GLib's own handler.
void filtre_messages(const gchar* domaine, GLogLevelFlags niveau, const gchar* message, gpointer) {
    const std::string m = message ? message : "";
    if (m.rfind("impl_", 0) == 0 && m.find(": assertion 'ATK_IS_") != std::string::npos) return;
    g_log_default_handler(domaine, niveau, message, nullptr);
}
void taire_les_mauvaises_interfaces() {
    g_log_set_handler(nullptr, static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
                      filtre_messages, nullptr);
}

// -- The types: one for every object, one with the action, one with the text

// A static type of ours below PARENT: its class and instance sizes, and the
// function that fills its class (none: the parent's as it is).
GType enregistrer_type(GType parent, const char* nom, guint16 taille_classe, GClassInitFunc classe,
                       guint16 taille_instance) {
    GTypeInfo info{};
    info.class_size = taille_classe;
    info.class_init = classe;
    info.instance_size = taille_instance;
    return g_type_register_static(parent, nom, &info, GTypeFlags(0));
}
// Type T implements IFACE, whose functions INIT sets.
void ajouter_interface(GType t, GType iface, GInterfaceInitFunc init) {
    GInterfaceInfo info{init, nullptr, nullptr};
    g_type_add_interface_static(t, iface, &info);
}

GType type_objet() {
    static GType t = 0;
    if (!t) {
        t = enregistrer_type(ATK_TYPE_OBJECT, "VornicelleObjet", sizeof(AtkObjectClass), classe_objet, sizeof(Objet));
        ajouter_interface(t, ATK_TYPE_COMPONENT, interface_composant);
    }
    return t;
}

GType type_derive(const char* nom, GType iface, GInterfaceInitFunc init) {
    GType t = enregistrer_type(type_objet(), nom, sizeof(AtkObjectClass), nullptr, sizeof(Objet));
    ajouter_interface(t, iface, init);
    return t;
}
GType type_actionnable() {
    static GType t = type_derive("VornicelleActionnable", ATK_TYPE_ACTION, interface_action);
    return t;
}
GType type_texte() {
    static GType t = [] {
        GType d = type_derive("VornicelleTexte", ATK_TYPE_TEXT, interface_texte);
        ajouter_interface(d, ATK_TYPE_EDITABLE_TEXT, interface_texte_editable);
        return d;
    }();
    return t;
}
// The main window: AtkWindow has no functions, only its signals
// ("activate", "deactivate"), by which a screen reader learns which
// window is the active one.
void interface_fenetre(gpointer, gpointer) {}
GType type_fenetre() {
    static GType t = type_derive("VornicelleFenetre", ATK_TYPE_WINDOW, interface_fenetre);
    return t;
}

AtkObject* nouvel_objet(GType type, int index, AtkRole role, AtkObject* parent) {
    auto* o = ATK_OBJECT(g_object_new(type, nullptr));
    objet(o)->index = index;
    atk_object_initialize(o, nullptr);
    atk_object_set_role(o, role);
    if (parent) atk_object_set_parent(o, parent);
    return o;
}

// ---- AtkUtil: the root, the toolkit, the global listeners ---------------

std::map<guint, guint> ecouteurs;  // emission hook -> its signal

AtkObject* racine() { return pont_actif ? pont_actif->racine() : nullptr; }
const gchar* nom_boite_a_outils() { return "Tk"; }
const gchar* version_boite_a_outils() { return "8.6"; }

// "Gtk:AtkObject:state-change": a hook on that signal of that type, for
// every object of ours.
guint ajouter_ecouteur(GSignalEmissionHook ecouteur, const gchar* type_evenement) {
    gchar** parties = g_strsplit(type_evenement, ":", 3);
    guint id = 0;
    if (g_strv_length(parties) == 3) {
        const GType type = g_type_from_name(parties[1]);
        const guint signal = type ? g_signal_lookup(parties[2], type) : 0;
        if (signal) {
            const gulong crochet = g_signal_add_emission_hook(signal, 0, ecouteur, g_strdup(type_evenement), g_free);
            if (crochet <= G_MAXUINT) {
                id = static_cast<guint>(crochet);
                ecouteurs[id] = signal;
            } else {
                g_signal_remove_emission_hook(signal, crochet);  // past what ATK's guint id can carry
            }
        }
    }
    g_strfreev(parties);
    return id;
}

void retirer_ecouteur(guint id) {
    auto it = ecouteurs.find(id);
    if (it == ecouteurs.end()) return;
    g_signal_remove_emission_hook(it->second, id);
    ecouteurs.erase(it);
}

// The screen readers' key listeners (atk-bridge's, which asks them over the
// bus): every key goes to them before the window acts on it.
struct EcouteurTouches {
    AtkKeySnoopFunc fonction;
    gpointer donnees;
};
std::map<guint, EcouteurTouches> ecouteurs_touches;
guint dernier_ecouteur_touches = 0;

guint ajouter_ecouteur_touches(AtkKeySnoopFunc fonction, gpointer donnees) {
    if (!fonction) return 0;
    ecouteurs_touches[++dernier_ecouteur_touches] = {fonction, donnees};
    return dernier_ecouteur_touches;
}

void retirer_ecouteur_touches(guint id) { ecouteurs_touches.erase(id); }

// True when a listener takes the key.
bool proposer_touche(const acces::Touche& t) {
    if (ecouteurs_touches.empty()) return false;
    AtkKeyEventStruct e{};
    e.type = t.appui ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
    e.state = t.etat;
    e.keyval = static_cast<guint>(t.keysym);
    e.length = static_cast<gint>(t.texte.size());
    std::string texte = t.texte;
    e.string = texte.data();
    e.keycode = static_cast<guint16>(t.code);
    e.timestamp = static_cast<guint32>(t.temps);
    // A listener may go while it is called.
    std::vector<EcouteurTouches> l;
    for (const auto& [id, ecouteur] : ecouteurs_touches) l.push_back(ecouteur);
    bool prise = false;
    for (const EcouteurTouches& ecouteur : l) prise = ecouteur.fonction(&e, ecouteur.donnees) || prise;
    return prise;
}

// As toolkits do, ATK's own utility class is given our functions.
void classe_util(gpointer, gpointer) {
    auto* k = ATK_UTIL_CLASS(g_type_class_ref(ATK_TYPE_UTIL));
    k->get_root = racine;
    k->get_toolkit_name = nom_boite_a_outils;
    k->get_toolkit_version = version_boite_a_outils;
    k->add_global_event_listener = ajouter_ecouteur;
    k->remove_global_event_listener = retirer_ecouteur;
    k->add_key_event_listener = ajouter_ecouteur_touches;
    k->remove_key_event_listener = retirer_ecouteur_touches;
}

void installer_util() {
    static GType t = 0;
    if (t) return;
    t = enregistrer_type(ATK_TYPE_UTIL, "VornicelleUtil", sizeof(AtkUtilClass), classe_util, sizeof(AtkUtil));
    g_type_class_ref(t);
}

// ---- The bridge ---------------------------------------------------------

PontAtk::PontAtk(Hote& hote) : hote_(hote), boucle_(std::make_unique<Boucle>(hote)) {
    pont_actif = this;
    taire_les_mauvaises_interfaces();
    installer_util();
    construire();
    ecouter_annonces();
    // Once started, the adaptor stays: screen readers may hold our objects.
    active_ = atk_bridge_adaptor_init(nullptr, nullptr) == 0;
    if (active_) hote_.suivre(*this);
    apres();
    // A window that already has the focus says so, or a screen reader says
    // nothing of it until the first key press. Not at once: the adaptor
    // sends an event only to the listeners it knows, and learns them from
    // the bus's registry after it has registered, a few round trips later
    // (and without telling).
    if (active_) annonce_ = hote_.minuterie(ANNONCE_MS, [this] { annoncer_fenetre(); });
}

void PontAtk::annoncer_fenetre() {
    if (fenetre_active_ || hote_.focus().empty()) return;
    fenetre_active_ = true;
    g_signal_emit_by_name(fenetre_, "activate");
    atk_object_notify_state_change(fenetre_, ATK_STATE_ACTIVE, TRUE);
    if (AtkObject* o = objet_de(focus_)) atk_object_notify_state_change(o, ATK_STATE_FOCUSED, TRUE);
    apres();
    // A reader that heard it asks about the window at once; silence means
    // it was lost: said once more, as the window's focus coming back.
    relance_ = hote_.minuterie(RELANCE_MS, [this, avant = requetes] {
        if (requetes != avant || !fenetre_active_ || hote_.focus().empty()) return;
        g_signal_emit_by_name(fenetre_, "deactivate");
        atk_object_notify_state_change(fenetre_, ATK_STATE_ACTIVE, FALSE);
        g_signal_emit_by_name(fenetre_, "activate");
        atk_object_notify_state_change(fenetre_, ATK_STATE_ACTIVE, TRUE);
        if (AtkObject* o = objet_de(focus_)) atk_object_notify_state_change(o, ATK_STATE_FOCUSED, TRUE);
        apres();
    });
}

PontAtk::~PontAtk() {
    pont_actif = nullptr;
    // Once started, the adaptor is not stopped: the bridge is destroyed only
    // as the program ends, which closes the adaptor's bus connection, and
    // the adaptor of Debian 13 (2.56) aborts in its own cleanup (criticals
    // from g_object_weak_unref on its register's objects, then a failed
    // assertion in a hash table). Our objects go as a toolkit's do while it
    // runs: their last reference dropped, the adaptor forgets them.
    annonce_.reset();
    relance_.reset();
    verification_.reset();
    alerte_.reset();
    detruire_question();
    if (notification_) g_object_unref(notification_);
    for (AtkObject* o : objets_) g_object_unref(o);
    if (fenetre_) g_object_unref(fenetre_);
    if (racine_) g_object_unref(racine_);
}

void PontAtk::construire() {
    racine_ = nouvel_objet(type_objet(), RACINE, ATK_ROLE_APPLICATION, nullptr);
    atk_object_set_name(racine_, "Vornicelle");
    fenetre_ = nouvel_objet(type_fenetre(), FENETRE, ATK_ROLE_FRAME, racine_);
    atk_object_set_name(fenetre_, hote_.titre().c_str());
    controles_ = hote_.controles();
    for (size_t i = 0; i < controles_.size(); ++i) {
        const Controle& c = controles_[i];
        GType type = c.role == Role::texte ? type_texte() : c.role == Role::etiquette ? type_objet() : type_actionnable();
        AtkRole role = c.role == Role::bouton    ? ATK_ROLE_PUSH_BUTTON
                       : c.role == Role::texte   ? ATK_ROLE_TEXT
                       : c.role == Role::radio   ? ATK_ROLE_RADIO_BUTTON
                       : c.role == Role::bascule ? ATK_ROLE_TOGGLE_BUTTON
                                                 : ATK_ROLE_LABEL;
        objets_.push_back(nouvel_objet(type, static_cast<int>(i), role, fenetre_));
        longueurs_.push_back(c.role == Role::texte ? g_utf8_strlen(hote_.texte(c.chemin).c_str(), -1) : 0);
        curseurs_.push_back(c.role == Role::texte ? hote_.curseur(c.chemin) : 0);
        reecritures_.emplace_back();
        coches_.push_back((c.role == Role::radio && hote_.coche(c.chemin)) || (c.role == Role::bascule && c.coche));
        decrire(static_cast<int>(i));
    }
    // Each radio button is a member of its group, itself included.
    for (size_t i = 0; i < controles_.size(); ++i) {
        if (controles_[i].groupe.empty()) continue;
        for (size_t j = 0; j < controles_.size(); ++j)
            if (controles_[j].groupe == controles_[i].groupe)
                atk_object_add_relationship(objets_[i], ATK_RELATION_MEMBER_OF, objets_[j]);
    }
    const std::string f = hote_.focus();
    for (size_t i = 0; i < controles_.size(); ++i)
        if (controles_[i].chemin == f) focus_ = static_cast<int>(i);
}

void PontAtk::decrire(int i) {
    const Controle& c = controles_[static_cast<size_t>(i)];
    AtkObject* o = objets_[static_cast<size_t>(i)];
    const std::string nom = c.role == Role::etiquette || c.role == Role::lien ? hote_.texte(c.chemin) : c.nom;
    if (g_strcmp0(atk_object_get_name(o), nom.c_str()) != 0) atk_object_set_name(o, nom.c_str());
    if (g_strcmp0(atk_object_get_description(o), c.description.c_str()) != 0)
        atk_object_set_description(o, c.description.c_str());
}

void PontAtk::titre_change() {
    if (!active_) return;
    atk_object_set_name(fenetre_, hote_.titre().c_str());
    apres();
}

void PontAtk::controles_changes() {
    if (!active_) return;
    std::vector<Controle> l = hote_.controles();
    // Controls are built anew in their own place: the objects stay, with
    // the new control's window and name.
    if (l.size() != controles_.size()) return;
    controles_ = std::move(l);
    for (int i = 0; i < nombre(); ++i) decrire(i);
    // A toggle button built anew in its new state.
    for (size_t i = 0; i < controles_.size(); ++i) {
        if (controles_[i].role != Role::bascule || controles_[i].coche == coches_[i]) continue;
        coches_[i] = controles_[i].coche;
        atk_object_notify_state_change(objets_[i], ATK_STATE_CHECKED, coches_[i]);
    }
    apres();
}

int PontAtk::texte_de_chemin(const std::string& chemin) const {
    for (size_t i = 0; i < controles_.size(); ++i)
        if (controles_[i].chemin == chemin && controles_[i].role == Role::texte) return static_cast<int>(i);
    return -1;
}

void PontAtk::dire_curseur(size_t i, bool toujours) {
    const long c = hote_.curseur(controles_[i].chemin);
    if (!toujours && c == curseurs_[i]) return;
    curseurs_[i] = c;
    g_signal_emit_by_name(objets_[i], "text-caret-moved", static_cast<gint>(c));
}

void PontAtk::curseur_change(const std::string& chemin) {
    if (!active_) return;
    const int i = texte_de_chemin(chemin);
    if (i < 0) return;
    dire_curseur(static_cast<size_t>(i), false);
    apres();
}

void PontAtk::texte_change(const std::string& chemin, const acces::ChangementTexte& changement) {
    if (!active_) return;
    const int k = texte_de_chemin(chemin);
    if (k < 0) return;
    const auto i = static_cast<size_t>(k);
    // What the edit says, and nothing else: its cost follows the edit.
    for (const acces::EvenementTexte& e : acces::evenements(changement)) {
        const std::string t(e.texte);
        g_signal_emit_by_name(objets_[i], e.insertion ? "text-insert" : "text-remove", static_cast<gint>(e.debut),
                              static_cast<gint>(e.longueur), t.c_str());
        longueurs_[i] += e.insertion ? e.longueur : -e.longueur;
    }
    dire_curseur(i, true);
    Reecriture& r = reecritures_[i];
    if (longueurs_[i] == 0) {
        // Emptied by this deletion: what it took was the whole text.
        if (!r.videe) r.avant = changement.retire;
        r.videe = true;
    } else if (r.videe) {
        r.videe = false;
        // Said once the event that wrote it is handled, if an input
        // made it (a clock's tick is not said).
        verification_ = hote_.minuterie(0, [this, i, n = hote_.entrees(), a = r.avant] {
            annoncer_si_reponse(i, n, a);
        });
    }
    apres();
}

// A screen reader says what is typed, but not what the program writes in
// reply to a key (Orca takes it for the typing's echo): the display's new
// text is announced, shortened when it is long (the display keeps it
// whole). A digit typed over the lone "0" is left to the reader's echo.
void PontAtk::annoncer_si_reponse(size_t i, long entrees, const std::string& avant) {
    if (hote_.entrees() == entrees || i >= controles_.size()) return;
    const std::string t = hote_.texte(controles_[i].chemin);
    if (t.empty() || (avant == "0" && acces::caracteres(t) == 1)) return;
    // A reader without announcements (Orca 43) hears the keys, and speaks
    // what a key wrote into the display that has the focus: a notification
    // would say it twice.
    if (static_cast<int>(i) == focus_ && !lecteurs_ecoutent_annonces()) return;
    const std::string annonce = acces::texte_annonce(t);
    g_signal_emit_by_name(objets_[i], "announcement", annonce.c_str());
    apres();
}

void PontAtk::focus_change() {
    if (!active_) return;
    const std::string f = hote_.focus();
    int nouveau = -1;
    for (size_t i = 0; i < controles_.size(); ++i)
        if (controles_[i].chemin == f) nouveau = static_cast<int>(i);
    if (question_)
        for (size_t k = 0; k < question_->boutons.size(); ++k)
            if (question_->boutons[k].chemin == f) nouveau = QUESTION_0 - 1 - static_cast<int>(k);
    // The focus comes into a window from elsewhere, or leaves it: the
    // window is activated first, then its control takes the focus.
    const bool question = dans_question(nouveau);
    activer_fenetres(!f.empty() && !question, question);
    if (nouveau == focus_) {
        apres();
        return;
    }
    const int ancien = focus_;
    focus_ = nouveau;
    if (AtkObject* o = objet_de(ancien)) atk_object_notify_state_change(o, ATK_STATE_FOCUSED, FALSE);
    if (AtkObject* o = objet_de(nouveau)) atk_object_notify_state_change(o, ATK_STATE_FOCUSED, TRUE);
    apres();
}

void PontAtk::coche_change() {
    if (!active_) return;
    for (size_t i = 0; i < controles_.size(); ++i) {
        if (controles_[i].role != Role::radio) continue;
        const bool c = hote_.coche(controles_[i].chemin);
        if (c == coches_[i]) continue;
        coches_[i] = c;
        atk_object_notify_state_change(objets_[i], ATK_STATE_CHECKED, c);
    }
    apres();
}

// ---- Which window is active ----------------------------------------------

AtkObject* PontAtk::objet_de(int i) {
    if (i >= 0) return enfant(i);
    if (i == FENETRE) return fenetre_;
    if (i == NOTIFICATION) return notification_;
    if (i == QUESTION) return objet_question_;
    const int k = rang_question(i);
    return k >= 0 && static_cast<size_t>(k) < objets_question_.size() ? objets_question_[static_cast<size_t>(k)] : nullptr;
}

void PontAtk::activer_fenetres(bool principale, bool question) {
    question = question && objet_question_;
    // The one that loses the focus says so first.
    if (!principale && fenetre_active_) {
        fenetre_active_ = false;
        g_signal_emit_by_name(fenetre_, "deactivate");
        atk_object_notify_state_change(fenetre_, ATK_STATE_ACTIVE, FALSE);
    }
    if (!question && question_active_) {
        question_active_ = false;
        if (objet_question_) {
            g_signal_emit_by_name(objet_question_, "deactivate");
            atk_object_notify_state_change(objet_question_, ATK_STATE_ACTIVE, FALSE);
        }
    }
    if (principale && !fenetre_active_) {
        fenetre_active_ = true;
        g_signal_emit_by_name(fenetre_, "activate");
        atk_object_notify_state_change(fenetre_, ATK_STATE_ACTIVE, TRUE);
    }
    if (question && !question_active_) {
        question_active_ = true;
        g_signal_emit_by_name(objet_question_, "activate");
        atk_object_notify_state_change(objet_question_, ATK_STATE_ACTIVE, TRUE);
    }
}

// ---- Keys ---------------------------------------------------------------

bool PontAtk::touche(const acces::Touche& t) {
    if (!active_) return false;
    const bool prise = proposer_touche(t);
    apres();
    return prise;
}

// ---- Alerts and announcements -------------------------------------------

// Every "announcement" signal of every object, as the adaptor sends it.
gboolean sur_annonce(GSignalInvocationHint*, guint n, const GValue* valeurs, gpointer) {
    if (pont_actif && n >= 2 && G_VALUE_HOLDS_STRING(&valeurs[1]))
        if (const gchar* t = g_value_get_string(&valeurs[1])) pont_actif->annonce_emise(t);
    return TRUE;
}

void PontAtk::ecouter_annonces() {
    static bool fait = false;
    if (!fait) {
        fait = true;
        const guint signal = g_signal_lookup("announcement", ATK_TYPE_OBJECT);
        if (signal) g_signal_add_emission_hook(signal, 0, sur_annonce, nullptr, nullptr);
    }
    notification_ = nouvel_objet(type_objet(), NOTIFICATION, ATK_ROLE_NOTIFICATION, racine_);
}

// An alert written by a clock (a countdown's end, an alarm's ring) is
// spoken whatever has the focus, once the write is over; one that an input
// wrote has then been said already as a reply.
void PontAtk::alerte(const std::string& chemin, const std::string& texte) {
    if (!active_ || texte.empty()) return;
    AtkObject* o = fenetre_;
    for (size_t i = 0; i < controles_.size(); ++i)
        if (controles_[i].chemin == chemin) o = objets_[i];
    alerte_ = hote_.minuterie(0, [this, o, texte, n = annonces_] {
        if (annonces_ != n && derniere_annonce_ == texte) return;
        g_signal_emit_by_name(o, "announcement", texte.c_str());
        apres();
    });
}

// A reading written in a press (a countdown's first, at its start) is no
// reply: the check that would announce it goes.
void PontAtk::lecture(const std::string&) { verification_.reset(); }

void PontAtk::annonce_emise(const std::string& texte) {
    derniere_annonce_ = texte;
    ++annonces_;
    if (!lecteurs_ecoutent_annonces()) montrer_notification(texte);
}

// Whether a screen reader listens to announcements: Orca does from its
// version 46 on; Orca 43 (Debian 12) does not, and speaks notifications as
// they show. Asked of the registry at each announcement, which a reader
// may join or leave at any time.
bool PontAtk::lecteurs_ecoutent_annonces() {
    DBusConnection* bus = atspi_get_a11y_bus();
    if (!bus) return false;
    DBusMessage* m = dbus_message_new_method_call("org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                                                  "org.a11y.atspi.Registry", "GetRegisteredEvents");
    if (!m) return false;
    DBusMessage* r = dbus_connection_send_with_reply_and_block(bus, m, 500, nullptr);
    dbus_message_unref(m);
    if (!r) return false;
    bool ecoute = false;
    DBusMessageIter it, tableau;
    if (dbus_message_iter_init(r, &it) && dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_ARRAY) {
        dbus_message_iter_recurse(&it, &tableau);
        for (; dbus_message_iter_get_arg_type(&tableau) == DBUS_TYPE_STRUCT; dbus_message_iter_next(&tableau)) {
            DBusMessageIter champ;
            dbus_message_iter_recurse(&tableau, &champ);
            if (!dbus_message_iter_next(&champ) || dbus_message_iter_get_arg_type(&champ) != DBUS_TYPE_STRING) continue;
            const char* evenement = nullptr;
            dbus_message_iter_get_basic(&champ, &evenement);
            // As the registry keeps them, in D-Bus's words: "Object:Announcement:",
            // or "Object:" for every object event, or "" for every event.
            std::string e = evenement ? evenement : "";
            for (char& c : e) c = g_ascii_tolower(c);
            if (e.empty() || e == "object" || e == "object:" || e.starts_with("object:announcement")) ecoute = true;
        }
    }
    dbus_message_unref(r);
    return ecoute;
}

// The notification shows with the text as its name: hidden first when it
// showed already, so that each alert is a new showing.
void PontAtk::montrer_notification(const std::string& texte) {
    if (notification_montree_) {
        notification_montree_ = false;
        atk_object_notify_state_change(notification_, ATK_STATE_SHOWING, FALSE);
    }
    atk_object_set_name(notification_, texte.c_str());
    notification_montree_ = true;
    atk_object_notify_state_change(notification_, ATK_STATE_SHOWING, TRUE);
    apres();
}

// ---- The question ---------------------------------------------------------

void PontAtk::question_change() {
    if (!active_) return;
    std::optional<Question> q = hote_.question();
    if (q.has_value() == question_.has_value()) return;
    if (q) {
        question_ = std::move(q);
        construire_question();
        g_signal_emit_by_name(racine_, "children-changed::add", 2, objet_question_);
    } else {
        activer_fenetres(fenetre_active_, false);
        if (dans_question(focus_)) focus_ = -1;
        AtkObject* o = objet_question_;
        g_object_ref(o);
        detruire_question();
        g_signal_emit_by_name(racine_, "children-changed::remove", 2, o);
        g_object_unref(o);
    }
    focus_change();
}

// The box, an alert with the question's title; its message, a label; its
// buttons, with their one action.
void PontAtk::construire_question() {
    objet_question_ = nouvel_objet(type_fenetre(), QUESTION, ATK_ROLE_ALERT, racine_);
    atk_object_set_name(objet_question_, question_->titre.c_str());
    AtkObject* message = nouvel_objet(type_objet(), QUESTION_0, ATK_ROLE_LABEL, objet_question_);
    atk_object_set_name(message, question_->message.c_str());
    objets_question_.push_back(message);
    for (size_t k = 0; k < question_->boutons.size(); ++k) {
        AtkObject* b = nouvel_objet(type_actionnable(), QUESTION_0 - 1 - static_cast<int>(k), ATK_ROLE_PUSH_BUTTON,
                                    objet_question_);
        atk_object_set_name(b, question_->boutons[k].nom.c_str());
        objets_question_.push_back(b);
    }
}

void PontAtk::detruire_question() {
    question_.reset();
    question_active_ = false;
    for (AtkObject* o : objets_question_) {
        atk_object_notify_state_change(o, ATK_STATE_DEFUNCT, TRUE);
        g_object_unref(o);
    }
    objets_question_.clear();
    if (objet_question_) {
        atk_object_notify_state_change(objet_question_, ATK_STATE_DEFUNCT, TRUE);
        g_object_unref(objet_question_);
    }
    objet_question_ = nullptr;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) acces::Pont* vornicelle_acces_ouvrir(acces::Hote* hote) {
    if (!hote || pont_actif) return nullptr;
    return new PontAtk(*hote);
}
