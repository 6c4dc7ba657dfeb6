// The window at the desktop's density: the whole window built at the
// density of the X server the test runs in (the factor alone:
// tests/widgets/test_echelle.cpp). ctest runs this
// program at several densities (see CMakeLists.txt) and tells it, through
// VORNICELLE_ECHELLE and VORNICELLE_FENETRE, the factor and the window size
// to expect there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app_fixture.hpp"
#include "widgets/echelle.hpp"

namespace {

using test::AppTest;

class FenetreEchelle : public AppTest {
protected:
    // The factor expected in this X server; 1 when ctest says nothing.
    static double echelle_attendue() {
        const char* v = std::getenv("VORNICELLE_ECHELLE");
        return v ? std::atof(v) : 1.0;
    }
    double nombre(std::initializer_list<tk::Mot> mots) { return std::stod(tcl(mots)); }
    // The box of the text item of gradient button `b`: x0 y0 x1 y1.
    std::vector<double> boite_label(const std::string& b) {
        std::istringstream in(tcl({b, "bbox", items(b).back()}));
        std::vector<double> v(4);
        for (double& x : v) in >> x;
        return v;
    }
    std::vector<std::string> boutons() {
        std::vector<std::string> v;
        std::istringstream in(tcl({"winfo", "children", "."}));
        for (std::string w; in >> w;)
            if (tcl({"winfo", "class", w}) == "Canvas") v.push_back(w);
        return v;
    }
};

TEST_F(FenetreEchelle, DensiteDuBureau) {
    const double s = echelle_attendue();
    EXPECT_EQ(widgets::echelle_bureau(*interp_).s, s);
    demarrer();
    // Points are drawn as on a 96-dpi screen times s (Tk keeps the screen's
    // size in whole millimetres, hence the tolerance); reading the density
    // again after that gives the same factor.
    EXPECT_NEAR(nombre({"tk", "scaling"}), s * 96 / 72, 0.01);
    EXPECT_EQ(widgets::echelle_bureau(*interp_).s, s);
}

TEST_F(FenetreEchelle, LaFenetreGranditDUnSeulTenant) {
    const widgets::Echelle e{echelle_attendue()};
    demarrer();
    tcl({"wm", "geometry", ".", "+0+0"});
    update();
    if (const char* taille = std::getenv("VORNICELLE_FENETRE")) {
        EXPECT_EQ(tcl({"winfo", "width", "."}) + "x" + tcl({"winfo", "height", "."}), taille);
    }

    // Every gradient button has its scaled size, and its label lies inside it.
    auto b = boutons();
    ASSERT_EQ(b.size(), 28u);
    for (const auto& w : b) {
        SCOPED_TRACE(tcl({w, "itemcget", items(w).back(), "-text"}));
        EXPECT_EQ(tcl({"winfo", "width", w}), std::to_string(e.px(60)));
        EXPECT_EQ(tcl({"winfo", "height", w}), std::to_string(e.px(40)));
        auto boite = boite_label(w);
        EXPECT_GE(boite[0], 0);
        EXPECT_GE(boite[1], 0);
        EXPECT_LE(boite[2], e.px(60));
        EXPECT_LE(boite[3], e.px(40));
    }
    // Paddings follow the factor.
    EXPECT_EQ(grid_info(b.front(), "-padx"), std::to_string(e.px(2)));
    EXPECT_EQ(grid_info(cellule(8, 0), "-padx"), std::to_string(e.px(6)));
    EXPECT_EQ(grid_info(cellule(7, 0), "-pady"), std::to_string(e.px(1)));
    EXPECT_EQ(option_ecran("-bd"), std::to_string(e.px(4)));

    // The text controls are whole inside the window, the unit selector
    // with both its choices, and the field keeps its 20 characters.
    const int largeur = std::stoi(tcl({"winfo", "width", "."}));
    for (const char* w : {".ecran", ".cadre_radio", ".cadre_radio.radians", ".label_date", ".label_info"}) {
        SCOPED_TRACE(w);
        EXPECT_GE(std::stoi(tcl({"winfo", "width", w})), std::stoi(tcl({"winfo", "reqwidth", w})));
        EXPECT_GE(std::stoi(tcl({"winfo", "height", w})), std::stoi(tcl({"winfo", "reqheight", w})));
        EXPECT_LE(std::stoi(tcl({"winfo", "rootx", w})) + std::stoi(tcl({"winfo", "width", w})),
                  std::stoi(tcl({"winfo", "rootx", "."})) + largeur);
    }
    EXPECT_GE(std::stoi(tcl({"winfo", "width", ".ecran"})), 20 * std::stoi(tcl({"font", "measure",
                                                                                  option_ecran("-font"), "0"})));
}

TEST_F(FenetreEchelle, BulleSousLeBouton) {
    const widgets::Echelle e{echelle_attendue()};
    demarrer();
    const std::string b = application_->boutons_temps().btn_chrono();
    update();
    tcl({"event", "generate", b, "<Enter>"});
    update();
    const std::string bulle = b + ".tooltip";
    ASSERT_TRUE(interp_->existe(bulle));
    EXPECT_EQ(std::stoi(tcl({"winfo", "rootx", bulle})), std::stoi(tcl({"winfo", "rootx", b})) + e.px(1));
    EXPECT_EQ(std::stoi(tcl({"winfo", "rooty", bulle})),
              std::stoi(tcl({"winfo", "rooty", b})) + std::stoi(tcl({"winfo", "height", b})));
    EXPECT_EQ(tcl({bulle + ".label", "cget", "-borderwidth"}), std::to_string(e.px(1)));
}

}  // namespace

TEST_F(FenetreEchelle, IndicateursRadioALEchelle) {
    const widgets::Echelle e{echelle_attendue()};
    demarrer();
    // Tk 9's own indicator is larger and of another design: ours replaces
    // it at every scale there.
    const bool tk9 = tcl({"package", "vsatisfies", tcl({"package", "provide", "Tk"}), "9-"}) == "1";
    for (const char* r : {".cadre_radio.degres", ".cadre_radio.radians"}) {
        SCOPED_TRACE(r);
        if (e.s == 1 && !tk9) {
            // Tk 8.6's own indicator, as the window always had.
            EXPECT_EQ(tcl({r, "cget", "-indicatoron"}), "1");
            EXPECT_EQ(tcl({r, "cget", "-image"}), "");
            continue;
        }
        EXPECT_EQ(tcl({r, "cget", "-indicatoron"}), "0");
        EXPECT_EQ(tcl({r, "cget", "-compound"}), "left");
        // The size, and so the label's place, are those Tk gives the same
        // button with its own indicator.
        tcl({"radiobutton", ".temoin", "-text", tcl({r, "cget", "-text"}), "-font", tcl({r, "cget", "-font"}),
             "-borderwidth", 0, "-highlightthickness", tcl({r, "cget", "-highlightthickness"}), "-padx", 0, "-pady", 0});
        EXPECT_EQ(tcl({"winfo", "reqwidth", r}), tcl({"winfo", "reqwidth", ".temoin"}));
        EXPECT_EQ(tcl({"winfo", "reqheight", r}), tcl({"winfo", "reqheight", ".temoin"}));
        tcl({"destroy", ".temoin"});

        // The two images: a ring 10 pixels across at 96 dpi, shaded dark at
        // its left and light at its right, with the dot of the label's
        // colour in the chosen one only.
        const std::string vide = tcl({r, "cget", "-image"}), choisi = tcl({r, "cget", "-selectimage"});
        for (const std::string& image : {vide, choisi}) {
            const int largeur = std::stoi(tcl({"image", "width", image}));
            const int hauteur = std::stoi(tcl({"image", "height", image}));
            EXPECT_EQ(hauteur, e.px(12));
            auto gris = [&](int x) {
                std::istringstream in(tcl({image, "get", x, hauteur / 2}));
                int rouge = 0, vert = 0, bleu = 0;
                in >> rouge >> vert >> bleu;
                EXPECT_TRUE(rouge == vert && vert == bleu) << x;
                return rouge;
            };
            std::vector<int> ligne;
            for (int x = 0; x < largeur; ++x) ligne.push_back(gris(x));
            auto premier = std::find_if(ligne.begin(), ligne.end(), [](int v) { return v != 0x11; });
            auto dernier = std::find_if(ligne.rbegin(), ligne.rend(), [](int v) { return v != 0x11; });
            ASSERT_NE(premier, ligne.end());
            const long diametre = std::distance(premier, dernier.base());
            EXPECT_NEAR(static_cast<double>(diametre), 10 * e.s, 1.0);
            EXPECT_LT(*std::max_element(premier, premier + e.px(1)), *std::max_element(dernier, dernier + e.px(1)));
            EXPECT_EQ(ligne[static_cast<size_t>(largeur / 2)], image == choisi ? 0xff : 0x11);
        }
    }
}
