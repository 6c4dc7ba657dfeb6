// The watch on the desktop's accessibility switch, on libdbus alone: small
// enough to load wherever a session bus exists. It asks org.a11y.Status for
// IsEnabled and ScreenReaderEnabled, without starting the accessibility bus
// if it is not running, listens for their changes and for the bus's launcher
// to appear, and tells the host once either is on. The connection runs on
// the window's event loop, by its file descriptors and libdbus's timeouts:
// nothing here waits.
#include <dbus/dbus.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "acces/pont.hpp"

namespace {

using acces::Boucle;
using acces::HoteInterrupteur;
using acces::Tenue;

constexpr const char* LANCEUR = "org.a11y.Bus";
constexpr const char* CHEMIN = "/org/a11y/bus";
constexpr const char* ETAT = "org.a11y.Status";
constexpr const char* PROPRIETES = "org.freedesktop.DBus.Properties";
constexpr const char* DBUS = "org.freedesktop.DBus";

struct LibererMessage {
    void operator()(DBusMessage* m) const { dbus_message_unref(m); }
};
using Message = std::unique_ptr<DBusMessage, LibererMessage>;

// A question in flight: cancelled if it has no answer yet.
struct LibererAppel {
    void operator()(DBusPendingCall* a) const {
        if (!dbus_pending_call_get_completed(a)) dbus_pending_call_cancel(a);
        dbus_pending_call_unref(a);
    }
};
using Appel = std::unique_ptr<DBusPendingCall, LibererAppel>;

// A private connection is closed before its last reference goes.
struct FermerConnexion {
    void operator()(DBusConnection* c) const {
        dbus_connection_close(c);
        dbus_connection_unref(c);
    }
};
using Connexion = std::unique_ptr<DBusConnection, FermerConnexion>;

Message appel(const char* destination, const char* chemin, const char* interface, const char* methode) {
    return Message(dbus_message_new_method_call(destination, chemin, interface, methode));
}

class Veilleur final : public acces::Interrupteur {
public:
    Veilleur(HoteInterrupteur& hote, Connexion connexion) : hote_(hote), connexion_(std::move(connexion)) {}
    Veilleur(const Veilleur&) = delete;
    Veilleur& operator=(const Veilleur&) = delete;

    ~Veilleur() override {
        DBusConnection* c = connexion_.get();
        etat_.reset();
        if (filtre_) dbus_connection_remove_filter(c, filtrer, this);
        dbus_connection_set_dispatch_status_function(c, nullptr, nullptr, nullptr);
        dbus_connection_set_watch_functions(c, nullptr, nullptr, nullptr, nullptr, nullptr);
        dbus_connection_set_timeout_functions(c, nullptr, nullptr, nullptr, nullptr, nullptr);
        connexion_.reset();
    }

    bool demarrer() {
        DBusConnection* c = connexion_.get();
        if (!dbus_connection_set_watch_functions(c, ajouter_veille, retirer_veille, basculer_veille, this, nullptr) ||
            !dbus_connection_set_timeout_functions(c, ajouter_delai, retirer_delai, basculer_delai, this, nullptr) ||
            !dbus_connection_add_filter(c, filtrer, this, nullptr))
            return false;
        filtre_ = true;
        dbus_connection_set_dispatch_status_function(c, etat_distribution, this, nullptr);
        // The bus's greeting, sent without waiting for its answer (which
        // dbus_bus_register would): the bus reads it before what follows.
        Message bonjour = appel(DBUS, "/org/freedesktop/DBus", DBUS, "Hello");
        if (!bonjour || !dbus_connection_send(c, bonjour.get(), nullptr)) return false;
        // With no error to fill, these two send without waiting.
        dbus_bus_add_match(c,
                           "type='signal',sender='org.a11y.Bus',path='/org/a11y/bus',"
                           "interface='org.freedesktop.DBus.Properties',member='PropertiesChanged',"
                           "arg0='org.a11y.Status'",
                           nullptr);
        dbus_bus_add_match(c,
                           "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
                           "interface='org.freedesktop.DBus',member='NameOwnerChanged',arg0='org.a11y.Bus'",
                           nullptr);
        demander();
        return true;
    }

private:
    // ---- The switch

    // GetAll, answered on the loop. NO_AUTO_START: if the accessibility
    // bus's launcher is not running, the answer is an error, and its
    // arrival on the bus will be seen.
    void demander() {
        Message m = appel(LANCEUR, CHEMIN, PROPRIETES, "GetAll");
        if (!m) return;
        dbus_message_set_auto_start(m.get(), FALSE);
        const char* interface = ETAT;
        if (!dbus_message_append_args(m.get(), DBUS_TYPE_STRING, &interface, DBUS_TYPE_INVALID)) return;
        DBusPendingCall* a = nullptr;
        if (!dbus_connection_send_with_reply(connexion_.get(), m.get(), &a, DBUS_TIMEOUT_USE_DEFAULT) || !a) return;
        etat_.reset(a);
        if (!dbus_pending_call_set_notify(a, reponse, this, nullptr)) etat_.reset();
    }

    static void reponse(DBusPendingCall* a, void* moi) {
        Message r(dbus_pending_call_steal_reply(a));
        if (!r || dbus_message_get_type(r.get()) != DBUS_MESSAGE_TYPE_METHOD_RETURN) return;
        DBusMessageIter i;
        if (dbus_message_iter_init(r.get(), &i)) static_cast<Veilleur*>(moi)->lire(&i);
    }

    static DBusHandlerResult filtrer(DBusConnection*, DBusMessage* m, void* moi) {
        auto* v = static_cast<Veilleur*>(moi);
        DBusMessageIter i;
        if (dbus_message_is_signal(m, PROPRIETES, "PropertiesChanged") && dbus_message_has_path(m, CHEMIN) &&
            dbus_message_iter_init(m, &i) && dbus_message_iter_get_arg_type(&i) == DBUS_TYPE_STRING) {
            const char* interface = nullptr;
            dbus_message_iter_get_basic(&i, &interface);
            if (std::strcmp(interface, ETAT) == 0 && dbus_message_iter_next(&i)) v->lire(&i);
        } else if (dbus_message_is_signal(m, DBUS, "NameOwnerChanged")) {
            const char *nom = nullptr, *avant = nullptr, *apres = nullptr;
            if (dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &nom, DBUS_TYPE_STRING, &avant, DBUS_TYPE_STRING,
                                      &apres, DBUS_TYPE_INVALID) &&
                std::strcmp(nom, LANCEUR) == 0 && *apres)
                v->demander();
        }
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    }

    // The properties, an a{sv}: any that is missing or of another type
    // leaves what was known.
    void lire(DBusMessageIter* i) {
        if (dbus_message_iter_get_arg_type(i) != DBUS_TYPE_ARRAY ||
            dbus_message_iter_get_element_type(i) != DBUS_TYPE_DICT_ENTRY)
            return;
        DBusMessageIter entree;
        for (dbus_message_iter_recurse(i, &entree); dbus_message_iter_get_arg_type(&entree) == DBUS_TYPE_DICT_ENTRY;
             dbus_message_iter_next(&entree)) {
            DBusMessageIter cle, variante, valeur;
            dbus_message_iter_recurse(&entree, &cle);
            if (dbus_message_iter_get_arg_type(&cle) != DBUS_TYPE_STRING) continue;
            const char* nom = nullptr;
            dbus_message_iter_get_basic(&cle, &nom);
            if (!dbus_message_iter_next(&cle) || dbus_message_iter_get_arg_type(&cle) != DBUS_TYPE_VARIANT) continue;
            dbus_message_iter_recurse(&cle, &variante);
            valeur = variante;
            if (dbus_message_iter_get_arg_type(&valeur) != DBUS_TYPE_BOOLEAN) continue;
            dbus_bool_t b = FALSE;
            dbus_message_iter_get_basic(&valeur, &b);
            if (std::strcmp(nom, "IsEnabled") == 0) allume_ = b;
            if (std::strcmp(nom, "ScreenReaderEnabled") == 0) lecteur_ = b;
        }
        if ((allume_ || lecteur_) && !annonce_) {
            annonce_ = true;
            hote_.allume();
        }
    }

    // ---- The connection on the window's loop

    // libdbus may watch one descriptor twice (reading, writing): the loop
    // has one watch per descriptor, for what any enabled watch wants.
    static dbus_bool_t ajouter_veille(DBusWatch* w, void* moi) {
        auto* v = static_cast<Veilleur*>(moi);
        const int fd = dbus_watch_get_unix_fd(w);
        v->veilles_[fd].push_back(w);
        v->attendre(fd);
        return TRUE;
    }

    static void retirer_veille(DBusWatch* w, void* moi) {
        auto* v = static_cast<Veilleur*>(moi);
        for (auto& [fd, liste] : v->veilles_) {
            if (std::find(liste.begin(), liste.end(), w) == liste.end()) continue;
            liste.erase(std::remove(liste.begin(), liste.end(), w), liste.end());
            const int f = fd;
            if (liste.empty()) v->veilles_.erase(f);
            v->attendre(f);
            return;
        }
    }

    static void basculer_veille(DBusWatch* w, void* moi) {
        auto* v = static_cast<Veilleur*>(moi);
        for (const auto& [fd, liste] : v->veilles_)
            if (std::find(liste.begin(), liste.end(), w) != liste.end()) return v->attendre(fd);
    }

    void attendre(int fd) {
        int masque = 0;
        if (auto it = veilles_.find(fd); it != veilles_.end())
            for (DBusWatch* w : it->second) {
                if (!dbus_watch_get_enabled(w)) continue;
                const unsigned f = dbus_watch_get_flags(w);
                if (f & DBUS_WATCH_READABLE) masque |= Boucle::LECTURE;
                if (f & DBUS_WATCH_WRITABLE) masque |= Boucle::ECRITURE;
            }
        auto t = tenues_.find(fd);
        if (t != tenues_.end() && t->second.masque == masque) return;
        // The loop has one watch per descriptor: the old one goes first.
        if (t != tenues_.end()) tenues_.erase(t);
        if (masque)
            tenues_[fd] = {masque, hote_.surveiller(fd, masque, [this, fd](int pret) { this->pret(fd, pret); })};
    }

    void pret(int fd, int pret) {
        unsigned drapeaux = 0;
        if (pret & Boucle::LECTURE) drapeaux |= DBUS_WATCH_READABLE;
        if (pret & Boucle::ECRITURE) drapeaux |= DBUS_WATCH_WRITABLE;
        if (pret & Boucle::EXCEPTION) drapeaux |= DBUS_WATCH_ERROR;
        auto it = veilles_.find(fd);
        if (it == veilles_.end()) return;
        // Handling one watch may add, remove or toggle the others.
        const std::vector<DBusWatch*> liste = it->second;
        for (DBusWatch* w : liste) {
            auto encore = veilles_.find(fd);
            if (encore == veilles_.end() ||
                std::find(encore->second.begin(), encore->second.end(), w) == encore->second.end())
                continue;
            const unsigned f = drapeaux & (dbus_watch_get_flags(w) | DBUS_WATCH_ERROR);
            if (f && dbus_watch_get_enabled(w)) dbus_watch_handle(w, f);
        }
        distribuer();
    }

    static dbus_bool_t ajouter_delai(DBusTimeout* t, void* moi) {
        static_cast<Veilleur*>(moi)->armer(t);
        return TRUE;
    }
    static void retirer_delai(DBusTimeout* t, void* moi) { static_cast<Veilleur*>(moi)->delais_.erase(t); }
    static void basculer_delai(DBusTimeout* t, void* moi) { static_cast<Veilleur*>(moi)->armer(t); }

    void armer(DBusTimeout* t) {
        delais_.erase(t);
        if (!dbus_timeout_get_enabled(t)) return;
        delais_[t] = hote_.minuterie(dbus_timeout_get_interval(t), [this, t] {
            // A timeout that stays fires again after its interval.
            auto it = delais_.find(t);
            if (it == delais_.end()) return;
            dbus_timeout_handle(t);
            if (delais_.count(t) && dbus_timeout_get_enabled(t)) armer(t);
            distribuer();
        });
    }

    // Messages read and waiting: dispatched from the loop, never from
    // within libdbus.
    static void etat_distribution(DBusConnection*, DBusDispatchStatus etat, void* moi) {
        auto* v = static_cast<Veilleur*>(moi);
        if (etat == DBUS_DISPATCH_DATA_REMAINS) v->distribution_ = v->hote_.minuterie(0, [v] { v->distribuer(); });
    }

    void distribuer() {
        while (dbus_connection_dispatch(connexion_.get()) == DBUS_DISPATCH_DATA_REMAINS) {
        }
    }

    struct TenueFd {
        int masque = 0;
        std::unique_ptr<Tenue> tenue;
    };

    HoteInterrupteur& hote_;
    Connexion connexion_;
    bool filtre_ = false;
    std::map<int, std::vector<DBusWatch*>> veilles_;
    std::map<int, TenueFd> tenues_;
    std::map<DBusTimeout*, std::unique_ptr<Tenue>> delais_;
    std::unique_ptr<Tenue> distribution_;
    Appel etat_;
    bool allume_ = false;
    bool lecteur_ = false;
    bool annonce_ = false;  // the host was told
};

}  // namespace

extern "C" __attribute__((visibility("default"))) acces::Interrupteur* vornicelle_interrupteur_ouvrir(
    acces::HoteInterrupteur* hote, const char* adresse) {
    if (!hote || !adresse || !*adresse) return nullptr;
    // An address to launch a bus would start one: never.
    if (std::strstr(adresse, "autolaunch:") || std::strstr(adresse, "launchd:")) return nullptr;
    DBusError e;
    dbus_error_init(&e);
    Connexion c(dbus_connection_open_private(adresse, &e));
    dbus_error_free(&e);
    if (!c) return nullptr;
    dbus_connection_set_exit_on_disconnect(c.get(), FALSE);
    auto v = std::make_unique<Veilleur>(*hote, std::move(c));
    if (!v->demarrer()) return nullptr;
    return v.release();
}
