// Numbers of the calculator: an exact integer of any size or an IEEE double,
// and the three operations every calculator feature shares on them.
#pragma once

#include <gmpxx.h>

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace calc {

// An exact integer (never a negative zero) or a double. The kind is part of
// the value: the integer 12 shows as "12", the double 12.0 as "12.0".
class Nombre {
public:
    // The integer 0.
    Nombre() = default;
    // A double, kept bit for bit (sign of zeros and NaNs included).
    explicit Nombre(double valeur) noexcept : valeur_(valeur) {}
    // An integer.
    explicit Nombre(mpz_class entier) noexcept : valeur_(std::move(entier)) {}
    // Integer types would silently become doubles through the constructor
    // above: use Nombre::entier(n) for them.
    template <std::integral T>
    Nombre(T) = delete;

    static Nombre entier(int valeur) { return Nombre(mpz_class(valeur)); }
    static Nombre entier(long valeur) { return Nombre(mpz_class(valeur)); }
    static Nombre entier(mpz_srcptr valeur) { return Nombre(mpz_class(valeur)); }
    // From ASCII decimal digits with an optional leading "-"; nothing else is
    // allowed (no blanks, no "+", no underscores).
    static std::optional<Nombre> entier(std::string_view chiffres);

    bool est_entier() const noexcept { return std::holds_alternative<mpz_class>(valeur_); }
    // Only for a double.
    double valeur_double() const noexcept { return std::get<double>(valeur_); }
    // Only for an integer.
    const mpz_class& valeur_entiere() const noexcept { return std::get<mpz_class>(valeur_); }
    mpz_srcptr valeur_mpz() const noexcept { return valeur_entiere().get_mpz_t(); }

private:
    std::variant<mpz_class, double> valeur_;
};

// Reads a whole display text (UTF-8) as one double: a decimal number, "inf",
// "infinity" or "nan" with an optional sign, blanks (Unicode White_Space)
// around it, any Unicode decimal digit standing for its ASCII digit, a single
// "_" allowed between two digits. Correctly rounded, no limit on digits.
// Empty on any other text, invalid UTF-8 included.
std::optional<double> lire_nombre(std::string_view texte);

// Rounds a double's exact binary value to `decimales` places (ties to even)
// and gives the double nearest to that decimal, keeping the sign. Integers,
// infinities and NaNs come back unchanged; a negative count counts as 0.
Nombre arrondir(const Nombre& valeur, int decimales);

// The text shown for a value: an integer's decimal digits; for a double the
// shortest digits that read back to it, in fixed form when the decimal
// exponent is in -4..16 ("12.0", "0.0001"), else in exponent form ("1e-5",
// "1.5e+17"); "NaN", "-NaN", "Inf", "-Inf".
std::string texte_nombre(const Nombre& valeur);

}  // namespace calc
