// The arithmetic behind the function keys and the die: what each key makes
// of the display's text, as the text to write back and whether the error
// sound plays. Nothing here touches a widget.
#pragma once

#include <gmp.h>
#include <gmpxx.h>

#include <optional>
#include <string>
#include <string_view>

namespace calc {

enum class Fonction { carre, racine, ln, log10, sinus, cosinus };

// How sine and cosine read their angle.
enum class Unite { degres, radians };

// pi / 180 in double arithmetic; an angle in degrees is converted with one
// multiplication by it.
inline constexpr double DEGRES_EN_RADIANS = 0.017453292519943295;

// What a key writes into the field once it has cleared it.
struct Sortie {
    std::string texte;
    bool son_erreur = false;  // whether the error sound plays
};

// The key's function of x before rounding (sine and cosine take radians),
// or nothing where the function has no value: x^2 overflowing for a finite
// x, sqrt below zero, the logarithms at or below zero, sine and cosine of
// an infinity. A NaN comes back as it is, sign bit included.
std::optional<double> valeur_fonction(Fonction f, double x);

// Number of decimal places the key rounds its result to.
int decimales(Fonction f);

// The whole press of a function key on the field's text. `unite` is how
// Sin and Cos read their angle; the other keys take no angle and ignore it.
Sortie appliquer_fonction(Fonction f, std::string_view texte, Unite unite);

// The text the pi key appends: pi rounded to 4 places.
std::string texte_pi();

// Uniformly distributed integers for the die.
class SourceHasard {
public:
    virtual ~SourceHasard() = default;
    // An integer from 0 to n - 1, each equally likely; n >= 1.
    virtual mpz_class tirer(const mpz_class& n) = 0;
};

// GMP's default generator, drawn from with mpz_urandomm (exact and uniform
// over any range).
class HasardGmp final : public SourceHasard {
public:
    // Seeded from the kernel's random source (getrandom) at the first draw,
    // so that start-up does not pay for seeding.
    HasardGmp() = default;
    // Seeded with a fixed value, for reproducible draws.
    explicit HasardGmp(unsigned long graine);
    ~HasardGmp() override;
    HasardGmp(const HasardGmp&) = delete;
    HasardGmp& operator=(const HasardGmp&) = delete;

    mpz_class tirer(const mpz_class& n) override;

private:
    void semer();

    gmp_randstate_t etat_;
    bool pret_ = false;  // etat_ made and seeded
};

// The die on the field's text: a whole number from 1 to the whole part of
// the number read (6 for a zero), or an error text.
Sortie tirer_hasard(std::string_view texte, SourceHasard& source);

}  // namespace calc
