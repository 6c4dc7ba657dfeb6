#include "flottant.hpp"

#include <cmath>

namespace calc::detail {
namespace {

// The result of an IEEE operation whose operands are not NaNs: a NaN there
// comes from an invalid operation.
double resultat(double r) { return std::isnan(r) ? NAN_DEFAUT : r; }

bool est_negatif(double x) { return x < 0; }  // false for NaNs and -0.0

bool est_entier(double y) { return std::isfinite(y) && std::floor(y) == y; }

bool est_impair(double y) { return std::isfinite(y) && std::fmod(std::fabs(y), 2.0) == 1.0; }

// fmod of x by y (y not zero), with the calculator's NaN rules.
double reste_tronque(double x, double y) {
    if (std::isnan(x)) return x;
    if (std::isnan(y)) return y;
    if (std::isinf(x)) return NAN_DEFAUT;
    if (std::isinf(y)) return x;
    return std::fmod(x, y);
}

}  // namespace

double somme(double x, double y) {
    if (std::isnan(x)) return x;
    if (std::isnan(y)) return y;
    return resultat(x + y);
}

double difference(double x, double y) {
    if (std::isnan(x)) return x;
    if (std::isnan(y)) return y;
    return resultat(x - y);
}

double produit(double x, double y) {
    if (std::isnan(x)) return x;
    if (std::isnan(y)) return y;
    return resultat(x * y);
}

double quotient(double x, double y) {
    if (std::isnan(x)) return x;
    if (std::isnan(y)) return y;
    return resultat(x / y);
}

// Remainder with the sign of the divisor.
double reste(double x, double y) {
    double r = reste_tronque(x, y);
    if (r != 0 && est_negatif(y) != est_negatif(r)) r = somme(r, y);
    if (r == 0) r = std::copysign(0.0, y);
    return r;
}

// Floor quotient, rounded from (x - r) / y so that it agrees with reste().
double division_entiere(double x, double y) {
    const double r = reste_tronque(x, y);
    double q = quotient(difference(x, r), y);
    if (r != 0 && est_negatif(y) != est_negatif(r)) q = difference(q, 1.0);
    if (q == 0) return std::copysign(0.0, quotient(x, y));
    if (std::isnan(q) || std::isinf(q)) return q;
    double f = std::floor(q);
    if (q - f > 0.5) f += 1.0;
    return f;
}

std::optional<double> puissance(double x, double y) {
    if (y == 0) return 1.0;
    if (std::isnan(x)) return x;
    if (std::isnan(y)) return x == 1.0 ? 1.0 : y;
    if (std::isinf(y)) {
        const double ax = std::fabs(x);
        if (ax == 1.0) return 1.0;
        if ((ax > 1.0) == (y > 0)) return INFINITY;
        return 0.0;
    }
    if (std::isinf(x)) {
        if (y > 0) return est_impair(y) ? x : INFINITY;
        return est_impair(y) ? std::copysign(0.0, x) : 0.0;
    }
    if (x == 0) {
        if (y < 0) return std::nullopt;
        return est_impair(y) ? x : 0.0;
    }
    bool negatif = false;
    if (x < 0) {
        if (!est_entier(y)) return std::nullopt;
        negatif = est_impair(y);
        x = -x;
    }
    if (x == 1.0) return negatif ? -1.0 : 1.0;
    const double r = std::pow(x, y);
    if (std::isinf(r)) return std::nullopt;
    return negatif ? -r : r;
}

}  // namespace calc::detail
