// The main window: title, colours, fixed size, icon, date line, link label
// (the date line's text: tests/core/test_date.cpp).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

#include "app_fixture.hpp"
#include "look/polices.hpp"

namespace {

using test::AppTest;

// Checks the root window's title, background, class and fixed size. It also checks that its close
// handler is one of the interpreter's generated `::vornicelle_cmd` commands.
TEST_F(AppTest, FenetrePrincipale) {
    demarrer();
    EXPECT_EQ(tcl({"wm", "title", "."}), "Vornicelle 26.2");
    EXPECT_EQ(tcl({".", "cget", "-bg"}), "#111111");
    EXPECT_EQ(tcl({"wm", "resizable", "."}), "0 0");
    EXPECT_EQ(tcl({"winfo", "class", "."}), "Vornicelle");
    // `rfind(prefix, 0) == 0` is a prefix test: the match may only start at position 0.
    EXPECT_EQ(tcl({"wm", "protocol", ".", "WM_DELETE_WINDOW"}).rfind("::vornicelle_cmd", 0), 0u);
}

// With no icon file in the test folder, start-up reports the failure and carries on building the
// window.
TEST_F(AppTest, IconeAbsenteUneLigne) {
    testing::internal::CaptureStdout();
    demarrer();
    std::string sortie = testing::internal::GetCapturedStdout();
    EXPECT_EQ(sortie.rfind("Erreur icône : ", 0), 0u) << sortie;
    // Exactly one newline, so the icon error is a single line and nothing else is printed.
    EXPECT_EQ(std::count(sortie.begin(), sortie.end(), '\n'), 1) << sortie;
    EXPECT_NE(sortie.find("vornicelle.png"), std::string::npos);
    // The rest of the window is there all the same.
    EXPECT_EQ(texte(), "0");
    EXPECT_EQ(tcl({"winfo", "exists", ".label_info"}), "1");
}

TEST_F(AppTest, IconeLueSansMessage) {
    // Writes an 8 x 8 red PNG with Tk's own photo image where start-up looks for the icon, so
    // loading succeeds and stdout stays empty.
    std::filesystem::create_directories(dossier_ / "vornicelle");
    std::string image = tcl({"image", "create", "photo", "-width", 8, "-height", 8});
    tcl({image, "put", "#ff0000", "-to", 0, 0, 8, 8});
    tcl({image, "write", (dossier_ / "vornicelle" / "vornicelle.png").string(), "-format", "png"});
    testing::internal::CaptureStdout();
    demarrer();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(AppTest, LigneDateEtRafraichissement) {
    // The first two fields are the hour and minute shown on the date line: 12, 0 gives "12:00",
    // and 12, 1 later gives "12:01".
    horloge_.heure = {12, 0, 4, 1, 5};
    demarrer();
    EXPECT_EQ(tcl({".label_date", "cget", "-text"}), "Ven 01 mai    12:00");
    EXPECT_EQ(tcl({".label_date", "cget", "-bg"}), "#111111");
    EXPECT_EQ(tcl({".label_date", "cget", "-fg"}), "#CCCCCC");
    EXPECT_EQ(tcl({"font", "actual", tcl({".label_date", "cget", "-font"}), "-family"}), "DejaVu Sans");
    // The line changes only at its own refresh, every 20 s.
    horloge_.heure = {12, 1, 4, 1, 5};
    // After 19,999 virtual ms the text is still the old one; the 1 ms more reaches the 20,000 ms
    // refresh, which re-arms exactly one 20 s timer.
    planificateur_->avancer(19'999);
    EXPECT_EQ(tcl({".label_date", "cget", "-text"}), "Ven 01 mai    12:00");
    planificateur_->avancer(1);
    EXPECT_EQ(tcl({".label_date", "cget", "-text"}), "Ven 01 mai    12:01");
    EXPECT_EQ(planificateur_->en_attente(20'000), 1u);
}

TEST_F(AppTest, Disposition) {
    demarrer();
    struct Cas {
        const char* fenetre;
        const char *row, *column, *columnspan, *padx, *pady;
    };
    // Expected grid options per widget; "2 6" is Tk's form for unequal top and bottom padding.
    const Cas cas[] = {
        {".ecran", "0", "0", "4", "10", "10"},
        {".label_date", "3", "0", "4", "0", "0"},
        {".label_info", "12", "0", "4", "0", "2 6"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.fenetre);
        EXPECT_EQ(grid_info(c.fenetre, "-row"), c.row);
        EXPECT_EQ(grid_info(c.fenetre, "-column"), c.column);
        EXPECT_EQ(grid_info(c.fenetre, "-columnspan"), c.columnspan);
        EXPECT_EQ(grid_info(c.fenetre, "-padx"), c.padx);
        EXPECT_EQ(grid_info(c.fenetre, "-pady"), c.pady);
        EXPECT_EQ(grid_info(c.fenetre, "-sticky"), "");
    }
}

TEST_F(AppTest, LienOuvreLaPage) {
    demarrer();
    EXPECT_EQ(tcl({".label_info", "cget", "-text"}), std::string("? ") + app::HOTE_SITE);
    EXPECT_EQ(tcl({".label_info", "cget", "-fg"}), "#fff");
    EXPECT_EQ(tcl({".label_info", "cget", "-bg"}), "#111111");
    EXPECT_EQ(tcl({".label_info", "cget", "-cursor"}), "hand2");
    std::string police = tcl({".label_info", "cget", "-font"});
    EXPECT_EQ(tcl({"font", "actual", police, "-slant"}), "italic");
    EXPECT_EQ(tcl({"font", "actual", police, "-size"}), "9");
    // The click starts the opener as a separate process, so the journal is polled, up to 100 tries
    // of 20 ms (2 s), until it writes its line.
    clic(".label_info", 5, 5);
    for (int i = 0; i < 100 && journal().empty(); ++i) usleep(20'000);
    ASSERT_EQ(journal(), std::vector<std::string>{std::string("xdg-open ") + app::PAGE_SITE});
    // The opener is collected once it has ended.
    for (int i = 0; i < 100 && enfants_->recolter() > 0; ++i) usleep(20'000);
    EXPECT_EQ(enfants_->recolter(), 0u);
}

TEST_F(AppTest, PolicesInstallees) {
    demarrer();
    EXPECT_EQ(tcl({"font", "actual", tk::police("DejaVu Sans", 16), "-family"}), "DejaVu Sans");
    // "Arial" is served by its metric-compatible twin.
    std::string arial = tcl({"font", "actual", tk::police("Arial", 10), "-family"});
    EXPECT_TRUE(arial == "Arial" || arial == "Liberation Sans") << arial;
    // Every named font of the window is drawn as named: Tk would silently
    // take another family for one that is not installed.
    using namespace look;
    // Each font must resolve to its requested family, size and slant.
    for (const Police& p : {POLICE_ECRAN, POLICE_TOUCHE, POLICE_TEMPS, POLICE_DATE, POLICE_LIEN, POLICE_UNITE,
                            POLICE_INFOBULLE}) {
        SCOPED_TRACE(tk::police(p).utf8());
        const std::string famille = tcl({"font", "actual", tk::police(p), "-family"});
        // Only an "Arial" request may resolve to another family, its metric twin.
        if (std::string_view(p.famille) == "Arial")
            EXPECT_TRUE(famille == "Arial" || famille == "Liberation Sans") << famille;
        else
            EXPECT_EQ(famille, p.famille);
        EXPECT_EQ(tcl({"font", "actual", tk::police(p), "-size"}), std::to_string(p.taille));
        // A style of "italic" must give an italic slant; any other style must give roman.
        EXPECT_EQ(tcl({"font", "actual", tk::police(p), "-slant"}),
                  std::string_view(p.style) == "italic" ? "italic" : "roman");
    }
}

TEST_F(AppTest, FermerTermineLaBoucle) {
    demarrer();
    // The first result is unused; the next line runs the returned command as the window manager
    // would on close, and the update lets the root window be destroyed.
    tcl({"wm", "protocol", ".", "WM_DELETE_WINDOW"});
    tcl({tcl({"wm", "protocol", ".", "WM_DELETE_WINDOW"})});
    update();
    EXPECT_FALSE(interp_->existe("."));
}

}  // namespace
