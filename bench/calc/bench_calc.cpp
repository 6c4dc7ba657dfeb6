// evaluer + texte_nombre, the "=" key's work, on small and large texts, and
// the raw GMP cost of the largest power the bounds admit beside it.
#include "calc/conversion.hpp"
#include "calc/evaluer.hpp"
#include "calc/nombre.hpp"

#include <benchmark/benchmark.h>
#include <gmpxx.h>

#include <cstdlib>
#include <string>

namespace {

// Each iteration evaluates `texte` and, on success, writes the result as text. An outcome other
// than `reussite` stops the benchmark with an error, so a text the bounds newly accept or refuse
// is reported instead of timing the other path.
void evaluer_et_ecrire(benchmark::State& etat, const std::string& texte, bool reussite) {
    for (auto _ : etat) {
        const auto r = calc::evaluer(texte);
        if (r.has_value() != reussite) {
            etat.SkipWithError("unexpected result");
            break;
        }
        // The text is built only on success, so refused cases time evaluation alone.
        std::string t = r ? calc::texte_nombre(*r) : std::string();
        benchmark::DoNotOptimize(t);
    }
    // Reports the input's length, e.g. 3 for "7+5".
    etat.counters["caracteres"] = static_cast<double>(texte.size());
}

// 10,000 decimals such as "123.45" joined by "+".
std::string somme_de_decimaux() {
    std::string t;
    for (int i = 0; i < 10'000; ++i) {
        // "+" goes before every term but the first; i = 123 gives "123.34" (123 % 997 = 123, 123 %
        // 89 = 34).
        if (i) t += '+';
        t += std::to_string(i % 997) + "." + std::to_string(i % 89);
    }
    return t;
}

// About 100,000 characters of mixed operators on small numbers.
std::string expression_longue() {
    std::string t = "0";
    while (t.size() < 100'000) t += "+(12.5*3-7//2)%5+2**-3-(1_000//7)";
    return t;
}

// The largest power of 3 whose result stays within MAX_BITS_ENTIER.
constexpr unsigned long EXPOSANT_MAX_DE_3 = 630'929;

void BM_Evaluer_7plus5(benchmark::State& e) { evaluer_et_ecrire(e, "7+5", true); }
void BM_Evaluer_10p400_div7(benchmark::State& e) { evaluer_et_ecrire(e, "10**400//7", true); }
void BM_Evaluer_Somme10000Decimaux(benchmark::State& e) { evaluer_et_ecrire(e, somme_de_decimaux(), true); }
void BM_Evaluer_Texte100000(benchmark::State& e) { evaluer_et_ecrire(e, expression_longue(), true); }
// The trailing ")" has no opening match, so this text is expected to be refused.
void BM_Evaluer_Texte100000Refuse(benchmark::State& e) { evaluer_et_ecrire(e, expression_longue() + ")", false); }
void BM_Evaluer_Signes100000Refuse(benchmark::State& e) {
    // 100,000 minus signs before a 1, expected to be refused.
    evaluer_et_ecrire(e, std::string(100'000, '-') + "1", false);
}
void BM_Evaluer_PlusGrandePuissance(benchmark::State& e) {
    evaluer_et_ecrire(e, "3**" + std::to_string(EXPOSANT_MAX_DE_3), true);
}
void BM_Evaluer_PlusGrandePuissanceDe2(benchmark::State& e) { evaluer_et_ecrire(e, "2**999999", true); }
// The conversions to doubles on their own, on a million-bit integer and on
// the quotient of two (the "/" of two huge integers), and the rounding to
// 4 places that "=" applies to every double.
mpz_class grand_entier() {
    mpz_class z;
    // 3**630929 has about 630,929 × log2(3) ≈ 999,999 bits.
    mpz_ui_pow_ui(z.get_mpz_t(), 3, EXPOSANT_MAX_DE_3);
    return z;
}
void BM_Conversion_EntierVersDouble(benchmark::State& e) {
    const mpz_class z = grand_entier();
    for (auto _ : e) benchmark::DoNotOptimize(calc::detail::entier_vers_double(z.get_mpz_t()));
}
void BM_Conversion_QuotientGrands(benchmark::State& e) {
    // `b` is close to `a`, so the quotient of these two huge integers is near 1.
    const mpz_class a = grand_entier(), b = a - 12345;
    for (auto _ : e) benchmark::DoNotOptimize(calc::detail::quotient_vers_double(a.get_mpz_t(), b.get_mpz_t()));
}
void BM_Conversion_QuotientPetits(benchmark::State& e) {
    const mpz_class a(7), b(3);
    for (auto _ : e) benchmark::DoNotOptimize(calc::detail::quotient_vers_double(a.get_mpz_t(), b.get_mpz_t()));
}
void BM_Arrondir_4Decimales(benchmark::State& e) {
    const calc::Nombre x(2.0 / 3.0);
    for (auto _ : e) benchmark::DoNotOptimize(calc::arrondir(x, 4));
}
// The chained power is expected to be refused.
void BM_Evaluer_TourRefusee(benchmark::State& e) { evaluer_et_ecrire(e, "9**9**9", false); }

// Texts near the work budget: the costliest an evaluation may get.
void BM_Evaluer_TravailMaxPuissances(benchmark::State& e) {
    // Each term: a million-bit power divided by a half-million-bit one.
    std::string t = "3**630929//3**315465";
    // Eleven terms in all, expected to succeed; the thirteen-term text below is expected to be
    // refused, so the two bracket the work budget.
    for (int i = 1; i < 11; ++i) t += "+3**630929//3**315465";
    evaluer_et_ecrire(e, t, true);
}
void BM_Evaluer_TravailDepasse(benchmark::State& e) {
    std::string t = "3**630929//3**315465";
    for (int i = 1; i < 13; ++i) t += "+3**630929//3**315465";
    evaluer_et_ecrire(e, t, false);
}
void BM_Evaluer_TravailMaxAdditions(benchmark::State& e) {
    std::string t = "10**300000";
    // 3000 additions of 1 to a 300,001-digit number.
    for (int i = 0; i < 3000; ++i) t += "+1";
    evaluer_et_ecrire(e, t, true);
}
void BM_Evaluer_Factorielle3000(benchmark::State& e) {
    std::string t = "1";
    // Builds "1*2*...*3000", the product 3000!.
    for (int i = 2; i <= 3000; ++i) {
        t += '*';
        t += std::to_string(i);
    }
    evaluer_et_ecrire(e, t, true);
}

void BM_GMP_Puissance(benchmark::State& etat) {
    mpz_t r;
    mpz_init(r);
    for (auto _ : etat) {
        mpz_ui_pow_ui(r, 3, EXPOSANT_MAX_DE_3);
        // Passing the limb pointer keeps the power's computation from being discarded.
        benchmark::DoNotOptimize(r->_mp_d);
    }
    mpz_clear(r);
}

void BM_GMP_GetStr(benchmark::State& etat) {
    mpz_t r;
    mpz_init(r);
    mpz_ui_pow_ui(r, 3, EXPOSANT_MAX_DE_3);
    for (auto _ : etat) {
        // With a null buffer GMP allocates the string itself; it is freed each iteration so memory
        // does not grow.
        char* s = mpz_get_str(nullptr, 10, r);
        benchmark::DoNotOptimize(s);
        std::free(s);
    }
    mpz_clear(r);
}

// Both steps together, the cost of computing the power and writing its decimal text.
void BM_GMP_PuissanceEtGetStr(benchmark::State& etat) {
    mpz_t r;
    mpz_init(r);
    for (auto _ : etat) {
        mpz_ui_pow_ui(r, 3, EXPOSANT_MAX_DE_3);
        char* s = mpz_get_str(nullptr, 10, r);
        benchmark::DoNotOptimize(s);
        std::free(s);
    }
    mpz_clear(r);
}

}  // namespace

BENCHMARK(BM_Evaluer_7plus5);
BENCHMARK(BM_Conversion_EntierVersDouble);
// Reported in microseconds: huge operands make this conversion far slower than the small-quotient
// case.
BENCHMARK(BM_Conversion_QuotientGrands)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Conversion_QuotientPetits);
BENCHMARK(BM_Arrondir_4Decimales);
BENCHMARK(BM_Evaluer_10p400_div7);
BENCHMARK(BM_Evaluer_Somme10000Decimaux)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Evaluer_Texte100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Evaluer_Texte100000Refuse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Evaluer_Signes100000Refuse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Evaluer_TourRefusee);
BENCHMARK(BM_Evaluer_TravailMaxPuissances)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Evaluer_TravailDepasse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Evaluer_TravailMaxAdditions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Evaluer_Factorielle3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Evaluer_PlusGrandePuissance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Evaluer_PlusGrandePuissanceDe2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GMP_Puissance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GMP_GetStr)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GMP_PuissanceEtGetStr)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
