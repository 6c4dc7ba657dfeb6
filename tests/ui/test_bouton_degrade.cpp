// The gradient button: geometry, stripe colours, label, and its press.
#include <gtest/gtest.h>

#include "tk_fixture.hpp"
#include "widgets/bouton_degrade.hpp"

namespace {

using test::TkTest;

// Fixture that builds one gradient button in the root window. Each press runs a lambda that bumps
// appuis, so tests count presses through that field.
class BoutonTest : public TkTest {
protected:
    // Grids the button at row 0, column 0 and runs update before returning its path. Without the
    // update, winfo sizes and item coordinates would not yet reflect the drawn canvas.
    std::string bouton(const char* texte, const char* c1, const char* c2, const char* couleur = "white",
                       const look::Police& police = look::POLICE_TOUCHE) {
        std::string b = widgets::bouton_degrade(*interp_, ".", texte, [this] { ++appuis; }, c1, c2, couleur, police);
        tcl({"grid", b, "-row", 0, "-column", 0});
        update();
        return b;
    }
    // Count of actions run. gtest builds a new fixture for each test, so it starts at 0 every
    // time.
    int appuis = 0;
};

// Default size is 60x40. Items come in a fixed order: stripes 0 to 29, then eight ring lines, then
// the label at index 38.
TEST_F(BoutonTest, GeometrieEtBandes) {
    std::string b = bouton("Ln", "#2F4F6B", "#6FA2D9");
    EXPECT_EQ(tcl({"winfo", "class", b}), "Canvas");
    EXPECT_EQ(tcl({"winfo", "width", b}), "60");
    EXPECT_EQ(tcl({"winfo", "height", b}), "40");
    EXPECT_EQ(tcl({b, "cget", "-highlightthickness"}), "0");
    EXPECT_EQ(tcl({b, "cget", "-bd"}), "0");
    auto v = items(b);
    ASSERT_EQ(v.size(), 39u);  // 30 stripes, the ring's two lines of 4 sides, the label
    // Stripe 0 carries the second colour exactly and stripe 29 ends close to the first. The
    // gradient runs from c2 at the top toward c1 at the bottom, and each stripe's outline matches
    // its fill.
    const std::pair<int, const char*> attendues[] = {{0, "#6fa2d9"}, {1, "#6d9fd6"}, {15, "#4f78a2"}, {29, "#31526f"}};
    for (auto [i, c] : attendues) {
        EXPECT_EQ(tcl({b, "itemcget", v[static_cast<size_t>(i)], "-fill"}), c) << i;
        EXPECT_EQ(tcl({b, "itemcget", v[static_cast<size_t>(i)], "-outline"}), c) << i;
    }
    for (int i = 0; i < 30; ++i) {
        const std::string& id = v[static_cast<size_t>(i)];
        EXPECT_EQ(tcl({b, "type", id}), "rectangle");
        // The first colour itself is never reached: stripe 29 stops one step short of it, at
        // #31526f.
        EXPECT_NE(tcl({b, "itemcget", id, "-fill"}), "#2f4f6b");
        // Tops 0, 1, 2, 4, 5, 6, ... each 40/30 high.
        double y = static_cast<double>(i * 40 / 30);
        std::istringstream coords(tcl({b, "coords", id}));
        double x0, y0, x1, y1;
        coords >> x0 >> y0 >> x1 >> y1;
        EXPECT_EQ(x0, 0);
        EXPECT_EQ(y0, y);
        EXPECT_EQ(x1, 60);
        EXPECT_NEAR(y1, y + 40.0 / 30.0, 1e-9);
    }
    const std::string& texte = v[38];
    EXPECT_EQ(tcl({b, "type", texte}), "text");
    EXPECT_EQ(tcl({b, "itemcget", texte, "-text"}), "Ln");
    EXPECT_EQ(tcl({b, "itemcget", texte, "-fill"}), "white");
    EXPECT_EQ(tcl({b, "itemcget", texte, "-anchor"}), "center");
    EXPECT_EQ(tcl({b, "coords", texte}), "30.0 20.0");
    std::string police = tcl({b, "itemcget", texte, "-font"});
    EXPECT_EQ(tcl({"font", "actual", police, "-family"}), "DejaVu Sans");
    EXPECT_EQ(tcl({"font", "actual", police, "-size"}), "16");
}

// Each Echelle multiplies the base 60x40. For example, 1.5 gives 90x60 and 2 gives 120x80.
TEST_F(BoutonTest, TailleEtBandesALEchelle) {
    struct Cas {
        double s;
        int largeur, hauteur;
    };
    for (Cas c : {Cas{1.25, 75, 50}, Cas{1.5, 90, 60}, Cas{2, 120, 80}}) {
        SCOPED_TRACE(c.s);
        std::string b = widgets::bouton_degrade(*interp_, ".", "Ln", [] {}, "#2F4F6B", "#6FA2D9", "white",
                                                look::POLICE_TOUCHE, widgets::Echelle{c.s});
        tcl({"grid", b});
        update();
        EXPECT_EQ(tcl({"winfo", "width", b}), std::to_string(c.largeur));
        EXPECT_EQ(tcl({"winfo", "height", b}), std::to_string(c.hauteur));
        auto v = items(b);
        ASSERT_EQ(v.size(), 39u);  // 30 stripes, the ring's two lines of 4 sides, the label
        // Still 30 stripes, from the top colour, covering the whole height:
        // no gap between two of them that their 1-pixel outline leaves open.
        EXPECT_EQ(tcl({b, "itemcget", v[0], "-fill"}), "#6fa2d9");
        double bas_precedent = 0;
        for (int i = 0; i < 30; ++i) {
            std::istringstream coords(tcl({b, "coords", v[static_cast<size_t>(i)]}));
            double x0, y0, x1, y1;
            coords >> x0 >> y0 >> x1 >> y1;
            EXPECT_EQ(x1, c.largeur);
            // With a height of 50 (scale 1.25), stripe 1 starts at 50/30 = 1 and stripe 2 at
            // 100/30 = 3.
            EXPECT_EQ(y0, static_cast<double>(i * c.hauteur / 30)) << i;
            // A top less than one pixel below the previous bottom means the rounding leaves no
            // visible seam.
            EXPECT_LT(y0 - bas_precedent, 1.0) << i;
            EXPECT_NEAR(y1 - y0, c.hauteur / 30.0, 1e-9);
            bas_precedent = y1;
        }
        // The last stripe starts at 29*h/30 floored and is h/30 high, so its bottom lands within a
        // pixel of the full height.
        EXPECT_NEAR(bas_precedent, c.hauteur, 1.0);
        std::istringstream centre(tcl({b, "coords", v[38]}));
        double cx, cy;
        centre >> cx >> cy;
        EXPECT_EQ(cx, c.largeur / 2);
        EXPECT_EQ(cy, c.hauteur / 2);
        // Destroying this button keeps the next scale's button from sharing the window with it.
        tcl({"destroy", b});
    }
}

// Equal colours give 30 identical stripes, and the 12-point font passed in replaces the default
// 16-point one.
TEST_F(BoutonTest, CouleurUniePourLesBoutonsPlats) {
    std::string b = bouton("00:00", "#6F6A20", "#6F6A20", "white", {"DejaVu Sans", 12});
    auto v = items(b);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(tcl({b, "itemcget", v[static_cast<size_t>(i)], "-fill"}), "#6f6a20");
    EXPECT_EQ(tcl({"font", "actual", tcl({b, "itemcget", v[38], "-font"}), "-size"}), "12");
}

TEST_F(BoutonTest, AppuiSurBandeOuLabel) {
    std::string b = bouton("√", "#2F4F6B", "#6FA2D9");
    // Both presses go through ButtonPress-1: the first lands on a stripe item, the second on the
    // label item at the centre.
    clic(b, 2, 2);  // a stripe
    EXPECT_EQ(appuis, 1);
    clic(b, 30, 20);  // the label
    EXPECT_EQ(appuis, 2);
    // Release, other buttons and keys do nothing.
    tcl({"event", "generate", b, "<ButtonRelease-1>", "-x", 5, "-y", 5});
    tcl({"event", "generate", b, "<ButtonPress-3>", "-x", 5, "-y", 5});
    tcl({"event", "generate", b, "<ButtonRelease-3>", "-x", 5, "-y", 5});
    // Forced focus lets the following key events reach the canvas itself.
    tcl({"focus", "-force", b});
    touche("a");
    touche("Return");
    update();
    EXPECT_EQ(appuis, 2);
    // Space on the focused button presses it, as a click does.
    touche("space");
    update();
    EXPECT_EQ(appuis, 3);
}

// The action destroys its own button, 200 times over. The count of ::vornicelle_cmd* commands
// before and after shows that each destroyed button removes its command.
TEST_F(BoutonTest, LActionPeutDetruireSonBouton) {
    const std::string avant = tcl({"llength", tcl({"info", "commands", "::vornicelle_cmd*"})});
    std::string b;
    int fois = 0;
    for (int i = 0; i < 200; ++i) {
        b = widgets::bouton_degrade(*interp_, ".", "x", [&] {
            ++fois;
            tcl({"destroy", b});
            // The action goes on safely after its own command is gone.
            std::string s(1000, 'x');
            EXPECT_EQ(s.size(), 1000u);
        }, "#FF4444", "#FF4444");
        tcl({"grid", b});
        update();
        tcl({"event", "generate", b, "<ButtonPress-1>", "-x", 30, "-y", 20});
        update();
        // After the press and an update, the widget path no longer exists.
        EXPECT_FALSE(interp_->existe(b));
    }
    EXPECT_EQ(fois, 200);
    // No command is left behind by the destroyed buttons.
    EXPECT_EQ(tcl({"llength", tcl({"info", "commands", "::vornicelle_cmd*"})}), avant);
}

}  // namespace
