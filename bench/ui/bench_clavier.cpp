// The "=" key on the largest result the evaluator admits: the time from the
// press of the drawn "=" key to the display updated and drawn, beside its
// parts measured alone (the evaluation, the evaluation and the result's
// text, our display drawing that text and a plain Tk entry drawing it) and
// a keystroke in the full field.
//
// Real Tk in a real X server: run it under Xvfb,
//   xvfb-run -a -s "-screen 0 1024x768x24" <build>/bench/ui/bench_clavier
//
// The largest results are found at start by bisection on the exponent, so
// the figures follow the evaluator's bounds (calc/bornes.hpp) as they change.
// Sounds are not played in those: starting a player is a separate cost that
// does not grow with the result.
//
// ToucheCourte is a key press in a short display, click sound included (the
// `play` found on PATH is started, as the program does), side by side with a
// plain Tk entry receiving the same character from the same kind of press;
// the two alternate within each iteration, and the medians are reported.
// "relais" hands the player to the helper process as the program does,
// "direct" starts it from the press itself (posix_spawnp), as before.
//
// Saisie is one "7" into the field without sound, from the event to the
// field drawn: "pave" is a click on the keypad's "7" with the focus on the
// window, "clavier" the key "7" typed with the focus in the field, its
// cursor at the end; "zero" types into the lone "0", which the "7"
// replaces, "fin" after "12". SaisieComparee times each of them beside
// the same key typed into a plain Tk entry.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/application.hpp"
#include "calc/evaluer.hpp"
#include "calc/nombre.hpp"
#include "look/polices.hpp"
#include "sound/relais.hpp"
#include "sound/sons.hpp"
#include "systeme/horloge.hpp"
#include "systeme/processus.hpp"
#include "tk/interp.hpp"
#include "tk/minuterie.hpp"
#include "tk/session.hpp"

namespace {

// No sound, unless a real player is plugged in.
class SonsBanc final : public sound::Sons {
public:
    sound::Sons* lecteur = nullptr;
    void joue_son(std::string_view nom) override {
        if (lecteur) lecteur->joue_son(nom);
    }
};

// The program's window, built once for all the benchmarks.
struct Fenetre {
    const tk::Interp& interp;
    tk::MinuterieTcl minuterie;
    systeme::HorlogeSysteme horloge;
    systeme::Enfants enfants{minuterie};
    SonsBanc sons;
    sound::LecteurPlay direct{minuterie};
    std::unique_ptr<sound::LecteurPlay> relaye;
    app::Application application;
    std::string egal;  // the "=" key
    std::string plus;  // the "+" key
    std::string sept;  // the "7" key

    Fenetre(const tk::Interp& ip, const std::string& home, sound::Relais* relais)
        : interp(ip), application(interp, {horloge, minuterie, sons, enfants, home, timekeeping::REVEIL_FILE, {}}) {
        if (relais) relaye = std::make_unique<sound::LecteurPlay>(minuterie, relais);
        application.demarrer();
        update();
        egal = tk::texte(interp.appeler({"grid", "slaves", ".", "-row", 11, "-column", 2}));
        plus = tk::texte(interp.appeler({"grid", "slaves", ".", "-row", 11, "-column", 3}));
        sept = tk::texte(interp.appeler({"grid", "slaves", ".", "-row", 8, "-column", 0}));
        // The yardstick: a plain Tk entry, and a canvas whose press inserts
        // "7" at its end, in a window of its own.
        interp.faire({"toplevel", ".simple"});
        interp.faire({"entry", ".simple.e", "-font", tk::police(look::POLICE_ECRAN), "-justify", "right"});
        interp.faire({"canvas", ".simple.c", "-width", 60, "-height", 40});
        interp.faire({"bind", ".simple.c", "<ButtonPress-1>", tk::liste({".simple.e", "insert", "end", "7"})});
        interp.faire({"pack", ".simple.e", ".simple.c"});
        update();
    }
    void update() const { interp.faire({"update"}); }
    void appuyer(const std::string& touche) const {
        interp.faire({"event", "generate", touche, "<ButtonPress-1>", "-x", 30, "-y", 20});
        interp.faire({"event", "generate", touche, "<ButtonRelease-1>", "-x", 30, "-y", 20});
    }
};

Fenetre* fenetre = nullptr;
sound::Relais* relais = nullptr;

// Players still running, ours or the helper's.
bool joueurs_en_cours() {
    if (fenetre->enfants.recolter() > 0) return true;
    if (!relais) return false;
    std::string chemin = "/proc/" + std::to_string(relais->pid()) + "/task/" + std::to_string(relais->pid()) +
                         "/children";
    std::FILE* f = std::fopen(chemin.c_str(), "r");
    if (!f) return false;
    int c = std::fgetc(f);
    std::fclose(f);
    return c != EOF;
}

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
    core::Calculatrice& calculatrice = fenetre->application.calculatrice();
    for (auto _ : etat) {
        ecran.vider();
        fenetre->update();
        {
            Section mesure(etat);
            calculatrice.ajouter(c.resultat);
            fenetre->update();
        }
    }
    moyenne_par_iteration(etat);
    etat.counters["caracteres"] = static_cast<double>(c.resultat.size());
}

// The yardstick for the display: a plain Tk entry receiving the result's
// text into its emptied field and drawing it, showing the start of the text
// or, as our display does after every change it makes, its end (Tk then lays
// the whole text out once more for the new view).
void entree_tk(benchmark::State& etat, const Cas& c, bool fin_visible) {
    for (auto _ : etat) {
        fenetre->interp.faire({".simple.e", "delete", 0, "end"});
        fenetre->update();
        {
            Section mesure(etat);
            fenetre->interp.faire({".simple.e", "insert", "end", c.resultat});
            if (fin_visible) fenetre->interp.faire({".simple.e", "xview", "moveto", 1.0});
            fenetre->update();
        }
    }
    moyenne_par_iteration(etat);
    fenetre->interp.faire({".simple.e", "delete", 0, "end"});
    etat.counters["caracteres"] = static_cast<double>(c.resultat.size());
}
void entree_tk_seule(benchmark::State& etat, const Cas& c) { entree_tk(etat, c, false); }
void entree_tk_fin_visible(benchmark::State& etat, const Cas& c) { entree_tk(etat, c, true); }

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

// One "7" typed or clicked into a field holding `avant`, sound off.
void saisie(benchmark::State& etat, bool clavier, std::string avant) {
    app::Ecran& ecran = fenetre->application.ecran();
    const std::string attendu = avant == "0" ? "7" : avant + "7";
    fenetre->interp.faire({"focus", "-force", clavier ? app::Ecran::CHEMIN : "."});
    fenetre->update();
    for (auto _ : etat) {
        ecran.remplacer(avant);
        fenetre->interp.faire({app::Ecran::CHEMIN, "icursor", "end"});
        fenetre->update();
        {
            Section mesure(etat);
            if (clavier)
                fenetre->interp.faire({"event", "generate", app::Ecran::CHEMIN, "<KeyPress>", "-keysym", "7"});
            else
                fenetre->appuyer(fenetre->sept);
            fenetre->update();
        }
    }
    moyenne_par_iteration(etat);
    fenetre->interp.faire({"focus", "-force", "."});
    if (ecran.texte() != attendu) etat.SkipWithError("unexpected display");
}

double mediane(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Our "7" key in a short display, sound start included, against the plain
// entry's insert; each iteration times both, in alternating order, and the
// players that were started end outside the timed part.
void touche_courte(benchmark::State& etat, bool par_relais) {
    app::Ecran& ecran = fenetre->application.ecran();
    fenetre->sons.lecteur = par_relais ? static_cast<sound::Sons*>(fenetre->relaye.get()) : &fenetre->direct;
    if (!fenetre->sons.lecteur) {
        etat.SkipWithError("no helper process");
        return;
    }
    std::vector<double> nous, simple, ecart;
    auto mesurer = [](auto&& action) {
        auto debut = Horloge::now();
        action();
        return secondes_depuis(debut) * 1e3;
    };
    bool nous_d_abord = true;
    for (auto _ : etat) {
        ecran.remplacer("12");
        fenetre->interp.faire({".simple.e", "delete", 0, "end"});
        fenetre->interp.faire({".simple.e", "insert", 0, "12"});
        fenetre->update();
        double a = 0, b = 0;
        auto presse_nous = [&] {
            a = mesurer([&] {
                fenetre->appuyer(fenetre->sept);
                fenetre->update();
            });
        };
        auto presse_simple = [&] {
            b = mesurer([&] {
                fenetre->appuyer(".simple.c");
                fenetre->update();
            });
        };
        if (nous_d_abord) {
            presse_nous();
            presse_simple();
        } else {
            presse_simple();
            presse_nous();
        }
        nous_d_abord = !nous_d_abord;
        etat.SetIterationTime((a + b) / 1e3);
        nous.push_back(a);
        simple.push_back(b);
        ecart.push_back(a - b);
        // Let the player end, so that it does not run into the next press.
        while (joueurs_en_cours()) usleep(2000);
    }
    fenetre->sons.lecteur = nullptr;
    if (ecran.texte() != "127") etat.SkipWithError("unexpected display");
    etat.counters["nous_ms"] = mediane(nous);
    etat.counters["tk_ms"] = mediane(simple);
    etat.counters["ecart_ms"] = mediane(ecart);
}

// Saisie against its yardstick, side by side: in each iteration, our "7"
// (as in Saisie) and the key "7" typed into a plain Tk entry holding "12",
// its cursor at the end, each timed in this process's CPU time, in turns
// of alternating order. Reports the medians and the median of the
// iterations' ratios (ours / plain).
void saisie_comparee(benchmark::State& etat, bool clavier, std::string avant) {
    app::Ecran& ecran = fenetre->application.ecran();
    const std::string attendu = avant == "0" ? "7" : avant + "7";
    std::vector<double> nous, simple, rapport;
    auto mesurer = [](auto&& action) {
        const double debut = cpu();
        action();
        return (cpu() - debut) * 1e3;
    };
    auto notre_touche = [&] {
        ecran.remplacer(avant);
        fenetre->interp.faire({app::Ecran::CHEMIN, "icursor", "end"});
        fenetre->interp.faire({"focus", "-force", clavier ? app::Ecran::CHEMIN : "."});
        fenetre->update();
        return mesurer([&] {
            if (clavier)
                fenetre->interp.faire({"event", "generate", app::Ecran::CHEMIN, "<KeyPress>", "-keysym", "7"});
            else
                fenetre->appuyer(fenetre->sept);
            fenetre->update();
        });
    };
    auto touche_simple = [&] {
        fenetre->interp.faire({".simple.e", "delete", 0, "end"});
        fenetre->interp.faire({".simple.e", "insert", "end", "12"});
        fenetre->interp.faire({"focus", "-force", ".simple.e"});
        fenetre->update();
        return mesurer([&] {
            fenetre->interp.faire({"event", "generate", ".simple.e", "<KeyPress>", "-keysym", "7"});
            fenetre->update();
        });
    };
    bool nous_d_abord = true;
    bool juste = true;
    for (auto _ : etat) {
        double a = 0, b = 0;
        if (nous_d_abord) {
            a = notre_touche();
            b = touche_simple();
        } else {
            b = touche_simple();
            a = notre_touche();
        }
        nous_d_abord = !nous_d_abord;
        juste = juste && ecran.texte() == attendu &&
                fenetre->interp.appeler({".simple.e", "get"}).valeur_ou(std::string()) == "127";
        etat.SetIterationTime((a + b) / 1e3);
        nous.push_back(a);
        simple.push_back(b);
        if (b > 0) rapport.push_back(a / b);
    }
    fenetre->interp.faire({".simple.e", "delete", 0, "end"});
    fenetre->interp.faire({"focus", "-force", "."});
    if (!juste) etat.SkipWithError("unexpected display or entry");
    etat.counters["nous_cpu_ms"] = mediane(nous);
    etat.counters["tk_cpu_ms"] = mediane(simple);
    etat.counters["rapport"] = mediane(rapport);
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
    manuel(benchmark::RegisterBenchmark(("EntreeTkSeule/" + nom).c_str(), entree_tk_seule, c));
    manuel(benchmark::RegisterBenchmark(("EntreeTkFinVisible/" + nom).c_str(), entree_tk_fin_visible, c));
    manuel(benchmark::RegisterBenchmark(("EgalJusquAuDessin/" + nom).c_str(), egal_jusqu_au_dessin, c));
    manuel(benchmark::RegisterBenchmark(("ToucheApres/" + nom).c_str(), touche_apres_resultat, c));
}

}  // namespace

int main(int argc, char** argv) {
    // Started first, as the program does.
    auto relais_sons = sound::Relais::demarrer(VORNICELLE_SON);
    relais = relais_sons.get();
    tk::initialiser(argv[0]);
    benchmark::Initialize(&argc, argv);

    // HOME and the working directory in a scratch folder: start-up reads
    // the countdown duration and the alarm state from there.
    char modele[] = "/tmp/vornicelle-bench-XXXXXX";
    if (!mkdtemp(modele) || chdir(modele) != 0) return 1;
    setenv("HOME", modele, 1);

    auto session = std::make_unique<tk::Session>("vornicelle");
    if (!session->ok()) {
        std::fprintf(stderr, "Tk: %s (run under Xvfb)\n", session->erreur().c_str());
        return 1;
    }
    {
        auto f = std::make_unique<Fenetre>(session->interp(), modele, relais);
        fenetre = f.get();

        const long n3 = plus_grand_exposant("3**", "");
        const long n2 = plus_grand_exposant("2**", "-1");
        const Cas petit = cas("7+5");
        const Cas puissance3 = cas("3**" + std::to_string(n3));
        const Cas puissance2 = cas("2**" + std::to_string(n2) + "-1");
        std::printf("largest results: 3**%ld (%zu digits), 2**%ld-1 (%zu digits)\n", n3, puissance3.resultat.size(),
                    n2, puissance2.resultat.size());
        for (bool par_relais : {true, false})
            benchmark::RegisterBenchmark(par_relais ? "ToucheCourte/relais" : "ToucheCourte/direct", touche_courte,
                                         par_relais)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(41);
        for (bool clavier : {false, true})
            for (const char* avant : {"0", "12"})
                benchmark::RegisterBenchmark((std::string("Saisie/") + (clavier ? "clavier/" : "pave/") +
                                              (std::string_view(avant) == "0" ? "zero" : "fin"))
                                                 .c_str(),
                                             saisie, clavier, std::string(avant))
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->MinTime(1.0);
        for (bool clavier : {false, true})
            for (const char* avant : {"0", "12"})
                benchmark::RegisterBenchmark((std::string("SaisieComparee/") + (clavier ? "clavier/" : "pave/") +
                                              (std::string_view(avant) == "0" ? "zero" : "fin"))
                                                 .c_str(),
                                             saisie_comparee, clavier, std::string(avant))
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(401);
        enregistrer("7+5", petit);
        enregistrer("3**" + std::to_string(n3), puissance3);
        enregistrer("2**" + std::to_string(n2) + "-1", puissance2);

        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        fenetre = nullptr;
        f->interp.faire({"destroy", "."});
    }
    session.reset();
    std::error_code ec;
    std::filesystem::current_path("/", ec);
    std::filesystem::remove_all(modele, ec);
    return 0;
}
