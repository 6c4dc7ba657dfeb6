// The calculator's rules on the display field: appending with the lone
// "0", clear and reset, "=", the keys and the function keys' write-back.
// The window's keys and bindings call these; they draw nothing.
#pragma once

#include <string_view>

#include "calc/fonctions.hpp"
#include "core/champ.hpp"
#include "core/edition.hpp"
#include "sound/sons.hpp"

namespace core {

// Every failed calculation shows this one text, whatever its cause.
inline constexpr std::string_view TEXTE_ERREUR = "E : Division par 0";
// "=" rounds its result to this many decimals.
inline constexpr int DECIMALES = 4;
// The angle unit of Sin and Cos until the user picks the other.
inline constexpr calc::Unite UNITE_DEPART = calc::Unite::degres;

class Calculatrice {
public:
    Calculatrice(Champ& champ, RemiseTemps& remise, sound::Sons& sons) : champ_(champ), remise_(remise), sons_(sons) {}
    Calculatrice(const Calculatrice&) = delete;
    Calculatrice& operator=(const Calculatrice&) = delete;

    // The lone-"0" rule, then `valeur` appended at the end.
    void ajouter(std::string_view valeur);
    // Stopwatch reset, countdown reset, field emptied; the look is kept.
    void effacer();
    // As effacer, then "0" in the normal look.
    void reinitialiser();
    // At start-up, once the stored states are loaded: "0" into an empty
    // field. An alarm that rang while loading keeps its alert text alone.
    void zero_de_depart();

    // The action of keypad key `touche`: the click, then "=" or an append.
    void appuyer(std::string_view touche);
    // The "=" action: the field's text evaluated, rounded and written back,
    // or the error text with the error sound.
    void calculer();
    // The keyboard mapping: runs the action of `keysym`, if it has one.
    // In the display field (`dans_le_champ`), whose own editing has already
    // typed the character at the cursor or deleted the one before it, only
    // "=" and the reset act.
    void clavier(std::string_view keysym, bool dans_le_champ);

    // The function keys: the field's text read, then written back by the
    // clear and append rules, with the error sound on a failure.
    void appliquer(calc::Fonction f);
    // Only a lone "0" is cleared; any other text gets pi appended, and a
    // running stopwatch or countdown goes on.
    void inserer_pi();
    // The die: the number is drawn before the field is cleared.
    void hasard();

    // The angle unit of Sin and Cos.
    calc::Unite unite() const { return unite_; }
    void choisir_unite(calc::Unite u) { unite_ = u; }

private:
    // What an edit of the program's needs to know of the field.
    EtatChamp etat_du_champ() const;
    // The edit decided and made; refused, it sounds the error.
    void editer(const EtatChamp& etat, const Edition& edition);
    // Clear, then `texte` alone in the field, in one write; the error
    // sound, when asked, plays between the two.
    void ecrire_seul(std::string_view texte, bool son_erreur = false);
    void ecrire(const calc::Sortie& sortie);
    void remettre_chronometres();

    Champ& champ_;
    RemiseTemps& remise_;
    sound::Sons& sons_;
    calc::Unite unite_ = UNITE_DEPART;
    calc::HasardGmp hasard_;  // seeded unpredictably at the first roll
};

}  // namespace core
