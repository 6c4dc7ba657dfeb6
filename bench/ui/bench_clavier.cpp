// The "=" key on the largest result the evaluator admits: the time from the
// press of the drawn "=" key to the display updated and drawn, beside the
// evaluation alone, the display alone and a keystroke in the full field.
//
// Real Tk in a real X server: run it under Xvfb,
//   xvfb-run -a -s "-screen 0 1024x768x24" <build>/bench/ui/bench_clavier
//
// The largest results are found at start by bisection on the exponent, so
// the figures follow the evaluator's bounds (calc/bornes.hpp) as they change.
// Sounds are not played here: starting a player is a separate cost that does
// not grow with the result.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <tk.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/application.hpp"
#include "calc/evaluer.hpp"
#include "calc/nombre.hpp"
#include "sound/processus.hpp"
#include "sound/sons.hpp"
#include "timekeeping/horloge.hpp"
#include "tk/interp.hpp"
#include "tk/minuterie.hpp"

namespace {

class SansSon final : public son::Sons {
public:
    void joue_son(std::string_view) override {}
};

// The program's window, built once for all the benchmarks.
struct Fenetre {
    tk::Interp interp;
    tk::MinuterieTcl minuterie;
    temps::HorlogeSysteme horloge;
    son::Enfants enfants{minuterie};
    SansSon sons;
    app::Application application;
    std::string egal;  // the "=" key
    std::string plus;  // the "+" key

    Fenetre(Tcl_Interp* ip, const std::string& home)
        : interp(ip), application(interp, {horloge, minuterie, sons, enfants, home}) {
        application.demarrer();
        update();
        egal = interp.appeler({"grid", "slaves", ".", "-row", 11, "-column", 2}).texte;
        plus = interp.appeler({"grid", "slaves", ".", "-row", 11, "-column", 3}).texte;
    }
    void update() const { interp.appeler({"update"}); }
    void appuyer(const std::string& touche) const {
        interp.appeler({"event", "generate", touche, "<ButtonPress-1>", "-x", 30, "-y", 20});
        interp.appeler({"event", "generate", touche, "<ButtonRelease-1>", "-x", 30, "-y", 20});
    }
};

Fenetre* fenetre = nullptr;

// The largest n for which evaluer(prefix + n + suffix) succeeds.
long plus_grand_exposant(const std::string& prefixe, const std::string& suffixe) {
    long bas = 1, haut = 1;
    while (calc::evaluer(prefixe + std::to_string(haut * 2) + suffixe)) haut *= 2;
    haut *= 2;  // fails
    while (haut - bas > 1) {
        long milieu = bas + (haut - bas) / 2;
        (calc::evaluer(prefixe + std::to_string(milieu) + suffixe) ? bas : haut) = milieu;
    }
    return bas;
}

struct Cas {
    std::string expression;
    std::string resultat;  // its text, as "=" writes it
};

Cas cas(const std::string& expression) {
    auto v = calc::evaluer(expression);
    return {expression, v ? calc::texte_nombre(calc::arrondir(*v, 4)) : std::string()};
}

using Horloge = std::chrono::steady_clock;

double secondes_depuis(Horloge::time_point debut) {
    return std::chrono::duration<double>(Horloge::now() - debut).count();
}

// CPU seconds used by this process (not by the X server) so far.
double cpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Wall time of one timed section, and the CPU time this process spent in
// it, in milliseconds per iteration ("cpu_ms"): on a busy machine the wall
// time grows while the CPU time does not.
class Section {
public:
    explicit Section(benchmark::State& etat) : etat_(etat), debut_(Horloge::now()), cpu_(cpu()) {}
    ~Section() {
        etat_.SetIterationTime(secondes_depuis(debut_));
        etat_.counters["cpu_ms"] += (cpu() - cpu_) * 1e3;
    }

private:
    benchmark::State& etat_;
    Horloge::time_point debut_;
    double cpu_;
};

void moyenne_par_iteration(benchmark::State& etat) {
    etat.counters["cpu_ms"] = benchmark::Counter(etat.counters["cpu_ms"], benchmark::Counter::kAvgIterations);
}

void evaluation_seule(benchmark::State& etat, const Cas& c) {
    for (auto _ : etat) {
        auto v = calc::evaluer(c.expression);
        benchmark::DoNotOptimize(v);
    }
}

void evaluation_et_texte(benchmark::State& etat, const Cas& c) {
    for (auto _ : etat) {
        auto v = calc::evaluer(c.expression);
        std::string t = v ? calc::texte_nombre(calc::arrondir(*v, 4)) : std::string();
        benchmark::DoNotOptimize(t);
    }
}

// The expression in the field, then the press of "=" and `update`: the
// binding's calculation, the entry's layout of the whole result and its
// drawing.
void egal_jusqu_au_dessin(benchmark::State& etat, const Cas& c) {
    app::Ecran& ecran = fenetre->application.ecran();
    for (auto _ : etat) {
        ecran.remplacer(c.expression);
        fenetre->update();
        {
            Section mesure(etat);
            fenetre->appuyer(fenetre->egal);
            fenetre->update();
        }
    }
    moyenne_par_iteration(etat);
    if (ecran.longueur() != static_cast<long>(c.resultat.size())) etat.SkipWithError("unexpected display");
    etat.counters["caracteres"] = static_cast<double>(c.resultat.size());
}

// The display alone: the result written into the emptied field and drawn.
void ecran_seul(benchmark::State& etat, const Cas& c) {
    app::Ecran& ecran = fenetre->application.ecran();
    for (auto _ : etat) {
        ecran.vider();
        fenetre->update();
        {
            Section mesure(etat);
            ecran.ajouter(c.resultat);
            fenetre->update();
        }
    }
    moyenne_par_iteration(etat);
    etat.counters["caracteres"] = static_cast<double>(c.resultat.size());
}

// One more key ("+") once the field holds the result.
void touche_apres_resultat(benchmark::State& etat, const Cas& c) {
    app::Ecran& ecran = fenetre->application.ecran();
    for (auto _ : etat) {
        ecran.remplacer(c.resultat);
        fenetre->update();
        {
            Section mesure(etat);
            fenetre->appuyer(fenetre->plus);
            fenetre->update();
        }
    }
    moyenne_par_iteration(etat);
    if (ecran.longueur() != static_cast<long>(c.resultat.size() + 1)) etat.SkipWithError("unexpected display");
}

void enregistrer(const std::string& nom, const Cas& c) {
    auto manuel = [](benchmark::internal::Benchmark* b) {
        b->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
    };
    benchmark::RegisterBenchmark(("Evaluer/" + nom).c_str(), evaluation_seule, c)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    benchmark::RegisterBenchmark(("EvaluerEtTexte/" + nom).c_str(), evaluation_et_texte, c)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    manuel(benchmark::RegisterBenchmark(("EcranSeul/" + nom).c_str(), ecran_seul, c));
    manuel(benchmark::RegisterBenchmark(("EgalJusquAuDessin/" + nom).c_str(), egal_jusqu_au_dessin, c));
    manuel(benchmark::RegisterBenchmark(("ToucheApres/" + nom).c_str(), touche_apres_resultat, c));
}

}  // namespace

int main(int argc, char** argv) {
    Tcl_FindExecutable(argv[0]);
    benchmark::Initialize(&argc, argv);

    // HOME and the working directory in a scratch folder: start-up reads
    // the countdown duration and the alarm state from there.
    char modele[] = "/tmp/vornicelle-bench-XXXXXX";
    if (!mkdtemp(modele) || chdir(modele) != 0) return 1;
    setenv("HOME", modele, 1);

    Tcl_Interp* ip = Tcl_CreateInterp();
    Tcl_SetVar(ip, "argv0", "vornicelle", TCL_GLOBAL_ONLY);
    if (Tcl_Init(ip) != TCL_OK || Tk_Init(ip) != TCL_OK) {
        std::fprintf(stderr, "Tk: %s (run under Xvfb)\n", Tcl_GetStringResult(ip));
        return 1;
    }
    {
        auto f = std::make_unique<Fenetre>(ip, modele);
        fenetre = f.get();

        const long n3 = plus_grand_exposant("3**", "");
        const long n2 = plus_grand_exposant("2**", "-1");
        const Cas petit = cas("7+5");
        const Cas puissance3 = cas("3**" + std::to_string(n3));
        const Cas puissance2 = cas("2**" + std::to_string(n2) + "-1");
        std::printf("largest results: 3**%ld (%zu digits), 2**%ld-1 (%zu digits)\n", n3, puissance3.resultat.size(),
                    n2, puissance2.resultat.size());
        enregistrer("7+5", petit);
        enregistrer("3**" + std::to_string(n3), puissance3);
        enregistrer("2**" + std::to_string(n2) + "-1", puissance2);

        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        fenetre = nullptr;
        f->interp.appeler({"destroy", "."});
    }
    Tcl_DeleteInterp(ip);
    std::error_code ec;
    std::filesystem::current_path("/", ec);
    std::filesystem::remove_all(modele, ec);
    return 0;
}
