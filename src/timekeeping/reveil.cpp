#include "timekeeping/reveil.hpp"

#include <climits>
#include <cstdio>
#include <vector>

#include "systeme/fichiers.hpp"
#include "timekeeping/at.hpp"
#include "unicode/lecture.hpp"

namespace timekeeping {
namespace {

constexpr std::string_view REVEIL_SYMBOLE = "\u23F0";  // ⏰

using unicode::sans_blancs_autour;

// A whole number: an optional sign, then one or more decimal digits of any
// script (Unicode Nd). Nothing else, and nothing beyond the range of int.
std::optional<int> lire_int(std::string_view s) {
    constexpr unicode::ReglesEntier REGLES{INT_MIN, INT_MAX, unicode::ChiffresAdmis::unicode,
                                           unicode::BlancsAdmis::aucun};
    const auto v = unicode::lire_entier(s, REGLES);
    if (!v) return std::nullopt;
    return static_cast<int>(*v);
}

std::vector<std::string_view> decouper(std::string_view s, char separateur) {
    std::vector<std::string_view> parts;
    for (;;) {
        size_t p = s.find(separateur);
        parts.push_back(s.substr(0, p));
        if (p == std::string_view::npos) return parts;
        s.remove_prefix(p + 1);
    }
}

// Tells on standard output why the system did not take the alarm (a line
// of the alarm's own, apart from the program's messages on standard error).
void dire_erreur_alarme(const std::string& raison) {
    std::printf("Erreur alarme système : %s\n", raison.c_str());
    std::fflush(stdout);
}

constexpr long long MINUTES_PAR_JOUR = 24 * 60;

// The alarm rings in its minute, or at the first check after the clock's
// face went past it: between the previous check and this one, the face moved
// forward by at most a day (a change of summer time, the clock set forward,
// a suspend) and an alarm minute lies within that stretch. A face set back
// rings only in the alarm minute itself, which it then reaches again. A time
// that is none never rings. Both readings count minutes on the clock's face
// (HeureLocale::minutes_du_cadran).
bool minute_passee(std::optional<long long> precedente, long long maintenant, HeureReveil h) {
    if (h.heure < 0 || h.heure > 23 || h.minute < 0 || h.minute > 59) return false;
    const long long alarme = h.heure * 60 + h.minute;
    auto dans_le_jour = [](long long m) { return (m % MINUTES_PAR_JOUR + MINUTES_PAR_JOUR) % MINUTES_PAR_JOUR; };
    if (dans_le_jour(maintenant) == alarme) return true;
    if (!precedente || maintenant <= *precedente || maintenant - *precedente > MINUTES_PAR_JOUR) return false;
    // The first alarm minute after the previous check's (a day on when that
    // one was the alarm minute itself: it rang then, or it was armed after).
    long long ecart = dans_le_jour(alarme - *precedente);
    if (ecart == 0) ecart = MINUTES_PAR_JOUR;
    return *precedente + ecart <= maintenant;
}

}  // namespace

std::string texte_heure_reveil(HeureReveil h, char separateur) {
    return systeme::deux_chiffres(h.heure) + separateur + systeme::deux_chiffres(h.minute);
}

std::optional<HeureReveil> lire_heure_saisie(std::string_view texte) {
    std::string t(sans_blancs_autour(texte));
    for (size_t p; (p = t.find(REVEIL_SYMBOLE)) != std::string::npos;) t.erase(p, REVEIL_SYMBOLE.size());
    std::erase_if(t, [](char c) { return c == 'R' || c == ' '; });

    char separateur;
    if (t.find('.') != std::string::npos)
        separateur = '.';
    else if (t.find(':') != std::string::npos)
        separateur = ':';
    else
        return std::nullopt;
    auto parts = decouper(t, separateur);
    if (parts.size() != 2) return std::nullopt;
    auto heure = lire_int(parts[0]);
    auto minute = lire_int(parts[1]);
    if (!heure || !minute || *heure < 0 || *heure > 23 || *minute < 0 || *minute > 59) return std::nullopt;
    return HeureReveil{*heure, *minute};
}

std::string texte_etat_reveil(const EtatReveil& etat) {
    return std::string(etat.actif ? "1" : "0") + "," + std::to_string(etat.heure.heure) + "," +
           std::to_string(etat.heure.minute);
}

std::optional<EtatReveil> lire_etat_reveil(std::string_view contenu) {
    auto champs = decouper(sans_blancs_autour(contenu), ',');
    if (champs.size() < 3) return std::nullopt;
    auto heure = lire_int(sans_blancs_autour(champs[1]));
    auto minute = lire_int(sans_blancs_autour(champs[2]));
    if (!heure || !minute) return std::nullopt;
    // A time that no clock shows is no state: it would never ring.
    if (*heure < 0 || *heure > 23 || *minute < 0 || *minute > 59) return std::nullopt;
    EtatReveil etat;
    etat.actif = champs[0] == "1";
    etat.heure = {*heure, *minute};
    return etat;
}

systeme::Fait ecrire_fichier_reveil(const std::string& nom, std::string_view contenu) {
    // Our own link goes on pointing where it did (anyone else's is refused:
    // the folder may be a shared one such as /tmp), a file we may not write
    // stays as it is, and where no fresh file can be made beside it, the file
    // itself is written in place, padded with blanks that lire_etat_reveil
    // trims, so that a cut leaves the old state or the new.
    return systeme::remplacer_fichier(nom, contenu, systeme::Existant::respecte);
}

Reveil::Reveil(Affichage& affichage, const systeme::Horloge& horloge, systeme::Planificateur& planificateur, sound::Sons& sons,
               std::string nom_appli, std::string fichier, sound::Ressources ressources, VueReveil& vue, ServiceAt* at)
    : affichage_(affichage),
      horloge_(horloge),
      planificateur_(planificateur),
      sons_(sons),
      nom_appli_(std::move(nom_appli)),
      fichier_(std::move(fichier)),
      ressources_(std::move(ressources)),
      vue_(vue),
      at_systeme_(at ? nullptr : std::make_unique<AtSysteme>(planificateur_, horloge_)),
      at_(at ? at : at_systeme_.get()),
      vivant_(std::make_shared<Reveil*>(this)) {}

Reveil::~Reveil() { annuler_et_oublier(planificateur_, etat_.reveil_job); }

std::string Reveil::marque() const {
    if (!etat_.actif) return etat_.non_enregistre ? " (désarmement non enregistré)" : "";
    if (etat_.non_enregistre) return " (non enregistré)";
    if (etat_.sans_tache_at) return " (sans tâche at)";
    return "";
}

std::string Reveil::infobulle() const {
    const std::string m = marque();
    if (m.empty()) return " Réveil ";
    if (!etat_.actif) return " Réveil" + m + " ";
    return " Réveil à " + texte_heure_reveil(etat_.heure, ':') + m + " ";
}

std::string Reveil::titre() const {
    if (etat_.actif) return "Réveil à " + texte_heure_reveil(etat_.heure, ':') + marque();
    return nom_appli_ + marque();
}

void Reveil::montrer_titre() {
    std::string t = titre();
    // Each setting of the title is a round trip to the X server and a redraw
    // by the window manager: only a change is worth one.
    if (titre_montre_ == t) return;
    titre_montre_ = std::move(t);
    vue_.titre(titre_montre_);
}

std::string Reveil::ligne_job() const { return ligne_aplay(ressources_.chemin("alarme.wav")); }

void Reveil::retirer_jobs() {
    at_->retirer(texte_heure_reveil(etat_.heure, ':'), ligne_job(), [](const systeme::Fait& fait) {
        if (!fait) dire_erreur_alarme(fait.raison());
    });
}

void Reveil::reveil() {
    if (etat_.actif) {
        etat_.actif = false;
        annuler_et_oublier(planificateur_, etat_.reveil_job);
        // Saved first: a disarming that the file does not keep shows, in
        // the title and the button's tooltip.
        sauvegarder_reveil();
        montrer_titre();
        vue_.creer_bouton_reveil();
        // A disarmed alarm must not ring with the program closed either:
        // the jobs handed over for it, by this run or an earlier one, go.
        retirer_jobs();
        return;
    }
    if (auto h = lire_heure_saisie(affichage_.texte())) etat_.heure = *h;
    etat_.actif = true;
    sauvegarder_reveil();
    vue_.creer_bouton_reveil();
    annuler_et_oublier(planificateur_, etat_.reveil_job);
    // A new chain of checks: a minute passed before this arming is no
    // minute skipped.
    etat_.minute_verifiee.reset();
    verifier_reveil();
    // Armed for the current minute, it has just rung: the job handed over
    // would only ring again tomorrow, when `at` reaches that time.
    if (!etat_.actif) retirer_jobs();
}

void Reveil::verifier_reveil() {
    if (!etat_.actif) return;
    const long long minute = horloge_.locale().minutes_du_cadran();
    const bool atteinte = minute_passee(etat_.minute_verifiee, minute, etat_.heure);
    etat_.minute_verifiee = minute;
    if (atteinte) {
        sonner();
        return;
    }
    montrer_titre();
    etat_.reveil_job = planificateur_.planifier(DELAI_REVEIL_MS, [this] {
        etat_.reveil_job.reset();
        verifier_reveil();
    });
}

void Reveil::sonner() {
    sons_.joue_son("alarme");
    // Written directly, not through the display's clear: a running
    // stopwatch or countdown goes on.
    affichage_.ecrire(Affichage::Aspect::alerte, std::string(REVEIL_SYMBOLE) + " " + texte_heure_reveil(etat_.heure, ':'));
    etat_.actif = false;
    sauvegarder_reveil();
    vue_.creer_bouton_reveil();
    montrer_titre();
    etat_.reveil_job.reset();
}

void Reveil::sauvegarder_reveil() {
    // Whatever an earlier hand-over says from now on is past history.
    const unsigned sauvegarde = ++etat_.sauvegardes;
    etat_.sans_tache_at = false;
    if (systeme::Fait ecrit = ecrire_fichier_reveil(fichier_, texte_etat_reveil(etat_)); !ecrit) {
        dire_erreur_alarme(ecrit.raison());
        etat_.non_enregistre = true;
        return;
    }
    etat_.non_enregistre = false;
    if (!etat_.actif) return;
    // Followed from the event loop: the window goes on answering meanwhile.
    std::weak_ptr<Reveil*> w = vivant_;
    at_->remettre(texte_heure_reveil(etat_.heure, ':'), ligne_job(),
                  [w, sauvegarde](const systeme::Fait& fait) {
                      if (!fait) dire_erreur_alarme(fait.raison());
                      // The title's mark comes from this result alone.
                      if (auto r = w.lock()) (*r)->fin_remise(sauvegarde, fait);
                  });
}

void Reveil::fin_remise(unsigned sauvegarde, const systeme::Fait& remise) {
    const bool echec = !remise;
    // Armed, disarmed or rung since: another alarm, whose own save decides.
    if (sauvegarde != etat_.sauvegardes || !etat_.actif || etat_.sans_tache_at == echec) return;
    etat_.sans_tache_at = echec;
    montrer_titre();
    vue_.creer_bouton_reveil();  // its tooltip with it
}

void Reveil::charger_reveil() {
    std::optional<EtatReveil> etat;
    // A folder, a named pipe or a device reads as no file, and so does a file
    // too long to be a state (told on standard error).
    if (auto contenu = systeme::lire_fichier(fichier_)) etat = lire_etat_reveil(*contenu);
    if (!etat) {
        etat_.actif = false;
        etat_.heure = HeureReveil{};
        return;
    }
    etat_.actif = etat->actif;
    etat_.heure = etat->heure;
    if (etat_.actif) verifier_reveil();
    vue_.creer_bouton_reveil();
}

bool Reveil::confirmer_fermeture() {
    if (!etat_.actif) return true;
    // The question box runs the event loop while it waits: a second close
    // request meanwhile is left to the question already showing.
    if (etat_.question_en_cours) return false;
    etat_.question_en_cours = true;
    bool oui = vue_.question("Réveil actif", "Le réveil est réglé pour " + texte_heure_reveil(etat_.heure, ':') +
                                                 ".\n    Voulez-vous quitter ?");
    etat_.question_en_cours = false;
    return oui;
}

}  // namespace timekeeping
