// Vornicelle: answer --help and --version, or start Tcl and Tk, build the
// window and run the event loop until the main window is gone.

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/application.hpp"
#include "sound/relais.hpp"
#include "systeme/bureau.hpp"
#include "systeme/cache_compose.hpp"
#include "systeme/fichiers.hpp"
#include "systeme/signaler.hpp"
#include "tk/bureau.hpp"
#include "tk/minuterie.hpp"
#include "tk/session.hpp"

namespace {

constexpr const char* USAGE = "Usage : vornicelle [--help | --version]\n";
constexpr const char* DESCRIPTION =
    "Calculatrice de bureau pour X11 : expressions arithmétiques, entiers exacts\n"
    "de toute taille, touches de fonction, dé, chronomètre, minuteur et réveil.\n"
    "Sans argument, ouvre sa fenêtre.\n"
    "\n"
    "Options :\n"
    "  --help     affiche cette aide et quitte\n"
    "  --version  affiche la version et quitte\n";

// The answer to the command line, given before any display is opened:
// nullopt to start the program, or the exit status.
std::optional<int> repondre_arguments(int argc, char** argv) {
    if (argc <= 1) return std::nullopt;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a != "--help" && a != "--version") {
            const char* quoi = a.starts_with("-") ? "option inconnue" : "argument inattendu";
            systeme::signaler(std::string(quoi) + " « " + argv[i] + " »", USAGE);
            return 2;
        }
    }
    if (std::string_view(argv[1]) == "--version")
        std::printf("%s\n", app::nom_appli);
    else
        std::printf("%s%s", USAGE, DESCRIPTION);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        systeme::signaler("écriture impossible sur la sortie standard");
        return 1;
    }
    return 0;
}

// The icon that the package installs (hicolor, 48 x 48), found from the
// program's own folder as installed; in the build tree, the copy that the
// build puts in the same place. Empty when there is none.
std::string icone_installee() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path icone = fs::read_symlink("/proc/self/exe", ec).parent_path() / VORNICELLE_ICONE_RELATIF;
    if (ec || !fs::is_regular_file(icone, ec)) return {};
    return icone.lexically_normal().string();
}

}  // namespace

int main(int argc, char** argv) {
    // Under a file-size limit (ulimit -f), a write past it kills the process
    // by default: ignored, it fails with EFBIG, and each writer (a state
    // file, the compose cache that libX11 writes) takes that as any failed
    // write. Our children get the default back (systeme::lancer).
    std::signal(SIGXFSZ, SIG_IGN);
    if (std::optional<int> statut = repondre_arguments(argc, argv)) return *statut;
    // A launcher's startup-notification id is ours alone: taken out of the
    // environment before any child is started (the sound players' helper,
    // the browser), ended once the window shows.
    const std::optional<std::string> id_demarrage = systeme::prendre_variable(systeme::ID_DEMARRAGE);
    // The sound players' helper, started once, so that a key press only
    // hands it a message.
    auto relais = sound::Relais::demarrer();
    // Before Tk opens its input methods: the compose table is then compiled
    // once and read back from our cache at later starts. Silently nothing
    // when the folder cannot be made.
    systeme::preparer_cache_compose();
    tk::initialiser(argv[0]);
    tk::Session session("vornicelle");
    if (!session.ok()) {
        systeme::signaler(session.erreur());
        return 1;
    }
    const tk::Interp& interp = session.interp();
    interp.erreurs_vers_stderr();
    tk::MinuterieTcl minuterie;
    systeme::HorlogeSysteme horloge;
    systeme::Enfants enfants(minuterie);
    // The alarm's state in the working directory, the data files in the
    // resource directory, decided afresh at every lookup.
    const sound::Ressources donnees{};
    sound::LecteurPlay sons(minuterie, relais.get(), donnees);
    app::Application application(interp, {horloge, minuterie, sons, enfants, systeme::dossier_personnel().value_or("."),
                                           timekeeping::REVEIL_FILE, donnees, icone_installee()});
    application.demarrer();
    if (id_demarrage) tk::finir_demarrage(interp, *id_demarrage);
    session.boucle();
    return 0;
}
