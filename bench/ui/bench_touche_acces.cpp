// One key ("+" of the keypad) on a long display, with the accessibility
// bridge on or off: the time from the press to the display drawn and the
// bridge's events handed to the bus, for displays of 300, 3,000 and 30,000
// digits, in an order that turns from round to round.
//
// The program's window, as it starts, in a D-Bus session where the
// desktop's switch is on (the bridge is loaded) or off (only the switch's
// watch is): bench/touche_acces.sh starts it once per variant and round,
// in turns. Built beside the program, where the modules are found.
//
//   bench_touche_acces ROUNDS
// Prints one line per key: "touche VARIANT DIGITS WALL_MS CPU_MS", VARIANT
// being "allume" when the bridge is in the process's memory, else "eteint".
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/application.hpp"
#include "sound/sons.hpp"
#include "systeme/horloge.hpp"
#include "systeme/processus.hpp"
#include "tk/interp.hpp"
#include "tk/minuterie.hpp"
#include "tk/session.hpp"

namespace {

class SansSon final : public sound::Sons {
public:
    void joue_son(std::string_view) override {}
};

using Horloge = std::chrono::steady_clock;

double cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Whether this process has mapped a file whose name holds `nom`.
bool charge(const char* nom) {
    std::ifstream maps("/proc/self/maps");
    std::string ligne;
    while (std::getline(maps, ligne))
        if (ligne.find(nom) != std::string::npos) return true;
    return false;
}

struct Fenetre {
    const tk::Interp& interp;
    tk::MinuterieTcl minuterie;
    systeme::HorlogeSysteme horloge;
    systeme::Enfants enfants{minuterie};
    SansSon sons;
    app::Application application;
    std::string plus;

    Fenetre(const tk::Interp& ip, const std::string& home)
        : interp(ip), application(interp, {horloge, minuterie, sons, enfants, home, timekeeping::REVEIL_FILE, {}}) {
        application.demarrer();
        interp.faire({"update"});
        plus = tk::texte(interp.appeler({"grid", "slaves", ".", "-row", 11, "-column", 3}));
    }
    // The loop's events, the bus's included, for `ms` milliseconds.
    void pomper(int ms) const {
        const auto fin = Horloge::now() + std::chrono::milliseconds(ms);
        do {
            interp.faire({"update"});
            usleep(5000);
        } while (Horloge::now() < fin);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int tours = argc > 1 ? std::atoi(argv[1]) : 5;
    tk::initialiser(argv[0]);
    char modele[] = "/tmp/vornicelle-bench-XXXXXX";
    if (!mkdtemp(modele) || chdir(modele) != 0) return 1;
    setenv("HOME", modele, 1);
    auto session = std::make_unique<tk::Session>("vornicelle");
    if (!session->ok()) {
        std::fprintf(stderr, "Tk: %s (run under Xvfb)\n", session->erreur().c_str());
        return 1;
    }
    {
        Fenetre f(session->interp(), modele);
        f.interp.faire({"focus", "-force", "."});
        // The switch is asked once the window is drawn; the bridge, when it
        // is on, then registers, and learns the bus's listeners.
        for (int i = 0; i < 100 && !charge("vornicelle-acces"); ++i) f.pomper(50);
        f.pomper(1500);
        const char* variante = charge("vornicelle-acces") ? "allume" : "eteint";
        app::Ecran& ecran = f.application.ecran();
        const long tailles[] = {300, 3000, 30000};
        for (int tour = 0; tour < tours; ++tour) {
            for (int k = 0; k < 3; ++k) {
                const long n = tailles[(tour + k) % 3];
                std::string chiffres;
                chiffres.reserve(static_cast<size_t>(n));
                for (long i = 0; i < n; ++i) chiffres += static_cast<char>('1' + (i * 7 + i / 10) % 9);
                ecran.remplacer(chiffres);
                // What that write sent goes out before the timed key.
                f.pomper(300);
                const auto debut = Horloge::now();
                const double cpu = cpu_ms();
                f.interp.faire({"event", "generate", f.plus, "<ButtonPress-1>", "-x", 30, "-y", 20});
                f.interp.faire({"event", "generate", f.plus, "<ButtonRelease-1>", "-x", 30, "-y", 20});
                f.interp.faire({"update"});
                const double reel = std::chrono::duration<double, std::milli>(Horloge::now() - debut).count();
                const double processeur = cpu_ms() - cpu;
                if (ecran.longueur() != n + 1) {
                    std::fprintf(stderr, "écran inattendu : %ld caractères au lieu de %ld\n", ecran.longueur(), n + 1);
                    return 1;
                }
                std::printf("touche %s %ld %.3f %.3f\n", variante, n, reel, processeur);
                std::fflush(stdout);
            }
        }
        f.interp.faire({"destroy", "."});
    }
    session.reset();
    std::error_code ec;
    std::filesystem::current_path("/", ec);
    std::filesystem::remove_all(modele, ec);
    return 0;
}
