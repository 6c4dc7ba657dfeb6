/*
 * Turns expression text into a flat post-order tree without computing any value. Lecteur scans
 * characters into lexemes that keep byte offsets into the text. Analyseur holds one lexeme of
 * lookahead in courant_ and descends through expression, terme, signe, puissance and primaire,
 * appending nodes to the shared Arbre. Niveau counts the nesting of parentheses and powers.
 * analyser checks the length first and accepts only a text that is fully consumed.
 */
#include "analyse.hpp"

#include "bornes.hpp"
#include "litteral.hpp"

namespace calc::detail {
namespace {

// invalide stands for an unknown character or a malformed literal; no grammar rule accepts it, so
// parsing fails wherever it appears.
enum class Jeton : std::uint8_t {
    fin, entier, decimal, plus, moins, fois, divise, divise_entier, reste, puissance,
    ouvrante, fermante, invalide,
};

struct Lexeme {
    Jeton jeton = Jeton::fin;
    std::uint32_t debut = 0;
    // One past the last byte. The offsets fit in 32 bits because analyser refuses texts longer
    // than MAX_LONGUEUR_TEXTE (500,000).
    std::uint32_t fin = 0;
};

bool est_lettre(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool est_blanc_expression(char c) { return c == ' ' || c == '\t' || c == '\f'; }

// An integer literal of two or more digits that starts with "0" must be all
// zeros ("00" is 0, "007" is refused).
bool zeros_en_tete_admis(std::string_view chiffres) {
    // Underscores count as zeros here, so "0_0" passes. "007" fails at the '7'.
    if (chiffres.empty() || chiffres[0] != '0') return true;
    for (char c : chiffres)
        if (c != '0' && c != '_') return false;
    return true;
}

class Lecteur {
public:
    explicit Lecteur(std::string_view texte) : texte_(texte) {}

    Lexeme suivant() {
        while (pos_ < texte_.size() && est_blanc_expression(texte_[pos_])) ++pos_;
        const auto debut = pos_;
        if (pos_ >= texte_.size()) return lexeme(Jeton::fin, debut);
        const char c = texte_[pos_];
        // A point starts a literal only when a digit follows it, so ".5" is a literal and a lone
        // "." falls to the default case as invalide.
        if (est_chiffre_ascii(c) || (c == '.' && pos_ + 1 < texte_.size() && est_chiffre_ascii(texte_[pos_ + 1])))
            return litteral();
        ++pos_;
        switch (c) {
        case '+': return lexeme(Jeton::plus, debut);
        case '-': return lexeme(Jeton::moins, debut);
        case '%': return lexeme(Jeton::reste, debut);
        case '(': return lexeme(Jeton::ouvrante, debut);
        case ')': return lexeme(Jeton::fermante, debut);
        // Checks the next character, so "2**3" gives one puissance lexeme and "2*3" gives fois.
        case '*': return double_ou_simple('*', Jeton::puissance, Jeton::fois, debut);
        case '/': return double_ou_simple('/', Jeton::divise_entier, Jeton::divise, debut);
        default: return lexeme(Jeton::invalide, debut);
        }
    }

private:
    Lexeme lexeme(Jeton j, std::size_t debut) const {
        return {j, static_cast<std::uint32_t>(debut), static_cast<std::uint32_t>(pos_)};
    }

    Lexeme double_ou_simple(char c, Jeton double_, Jeton simple, std::size_t debut) {
        if (pos_ < texte_.size() && texte_[pos_] == c) {
            ++pos_;
            return lexeme(double_, debut);
        }
        return lexeme(simple, debut);
    }

    Lexeme litteral() {
        const auto debut = pos_;
        const auto l = lire_litteral(texte_, pos_);
        // The position is not advanced for an invalid literal, but parsing stops at this lexeme
        // anyway.
        if (!l || l->chiffres > MAX_CHIFFRES_LITTERAL) return lexeme(Jeton::invalide, debut);
        pos_ = l->fin;
        // Glued to a letter, an underscore or a further point: malformed
        // ("1e5e", "1_", "1.5.5").
        if (pos_ < texte_.size()) {
            const char c = texte_[pos_];
            if (est_lettre(c) || est_chiffre_ascii(c) || c == '_' || c == '.')
                return lexeme(Jeton::invalide, debut);
        }
        // Only integer literals are held to the leading-zero rule, so "0.5" stays valid.
        if (!l->est_entier()) return lexeme(Jeton::decimal, debut);
        if (!zeros_en_tete_admis(l->entier)) return lexeme(Jeton::invalide, debut);
        return lexeme(Jeton::entier, debut);
    }

    std::string_view texte_;
    std::size_t pos_ = 0;
};

// Raises the nesting level for the life of a grammar rule.
class Niveau {
public:
    explicit Niveau(int& profondeur) : profondeur_(profondeur) { ++profondeur_; }
    ~Niveau() { --profondeur_; }
    Niveau(const Niveau&) = delete;
    Niveau& operator=(const Niveau&) = delete;
    // The count is raised before this check, so entering level MAX_IMBRICATION + 1 fails.
    bool trop_profond() const { return profondeur_ > MAX_IMBRICATION; }

private:
    int& profondeur_;
};

// Recursive descent, one function per rule. Each returns false on the first
// error; the nodes are appended to `arbre` children first.
class Analyseur {
public:
    Analyseur(std::string_view texte, Arbre& arbre) : lecteur_(texte), arbre_(arbre) {
        // Reads the first lexeme, so every rule starts with courant_ already filled.
        avancer();
    }

    // <texte> = <expression> fin
    bool texte() { return expression() && courant_.jeton == Jeton::fin; }

private:
    void avancer() { courant_ = lecteur_.suivant(); }

    void operation(Operateur op) { arbre_.push_back({Sorte::operation, op, 0, 0}); }

    // <expression> = <terme> { ("+" | "-") <terme> }
    bool expression() {
        if (!terme()) return false;
        while (courant_.jeton == Jeton::plus || courant_.jeton == Jeton::moins) {
            // The loop makes the operators left-associative: "1-2-3" appends 1, 2, -, 3, -, which
            // means (1-2)-3.
            const auto op = courant_.jeton == Jeton::plus ? Operateur::plus : Operateur::moins;
            avancer();
            if (!terme()) return false;
            operation(op);
        }
        return true;
    }

    // <terme> = <signe> { ("*" | "/" | "//" | "%") <signe> }
    bool terme() {
        if (!signe()) return false;
        for (;;) {
            Operateur op;
            switch (courant_.jeton) {
            case Jeton::fois: op = Operateur::fois; break;
            case Jeton::divise: op = Operateur::divise; break;
            case Jeton::divise_entier: op = Operateur::divise_entier; break;
            case Jeton::reste: op = Operateur::reste; break;
            default: return true;
            }
            avancer();
            if (!signe()) return false;
            operation(op);
        }
    }

    // <signe> = { "+" | "-" } <puissance>
    // "+" changes nothing and two "-" cancel out, so a run of signs becomes
    // at most one node.
    bool signe() {
        std::size_t signes = 0;
        bool oppose = false;
        while (courant_.jeton == Jeton::plus || courant_.jeton == Jeton::moins) {
            // Refuses a run longer than MAX_SIGNES before reading any more of it.
            if (++signes > MAX_SIGNES) return false;
            if (courant_.jeton == Jeton::moins) oppose = !oppose;
            avancer();
        }
        if (!puissance()) return false;
        // The sign node comes after the whole power, so "-2**2" means -(2**2) = -4.
        if (oppose) arbre_.push_back({Sorte::oppose, Operateur::plus, 0, 0});
        return true;
    }

    // <puissance> = <primaire> [ "**" <signe> ]
    bool puissance() {
        if (!primaire()) return false;
        if (courant_.jeton != Jeton::puissance) return true;
        // The level stays raised until the function returns, so it covers the recursive call to
        // signe below.
        Niveau niveau(profondeur_);
        if (niveau.trop_profond()) return false;
        avancer();
        // The exponent is parsed by signe, which allows "2**-1". Because signe reaches puissance
        // again, "2**3**2" is right-associative: 2**(3**2).
        if (!signe()) return false;
        operation(Operateur::puissance);
        return true;
    }

    // <primaire> = entier | decimal | "(" <expression> ")"
    bool primaire() {
        switch (courant_.jeton) {
        case Jeton::entier:
        case Jeton::decimal:
            arbre_.push_back({courant_.jeton == Jeton::entier ? Sorte::entier : Sorte::decimal,
                              Operateur::plus, courant_.debut, courant_.fin});
            avancer();
            return true;
        case Jeton::ouvrante: {
            Niveau niveau(profondeur_);
            if (niveau.trop_profond()) return false;
            avancer();
            // A missing ")" or a mismatched token rejects the whole text.
            if (!expression() || courant_.jeton != Jeton::fermante) return false;
            avancer();
            return true;
        }
        default:
            return false;
        }
    }

    Lecteur lecteur_;
    Arbre& arbre_;
    Lexeme courant_;
    int profondeur_ = 0;
};

}  // namespace

std::optional<Arbre> analyser(std::string_view texte) {
    // The length is checked before any scanning, which keeps the offsets within 32 bits.
    if (texte.size() > MAX_LONGUEUR_TEXTE) return std::nullopt;
    Arbre arbre;
    // When parsing fails, the partly filled tree is dropped and no value is returned.
    if (!Analyseur(texte, arbre).texte()) return std::nullopt;
    return arbre;
}

}  // namespace calc::detail
