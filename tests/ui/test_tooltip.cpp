// The hover tooltip: where its popup appears, what it shows, when it goes,
// and that nothing is left behind by widgets that come and go.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "tk_fixture.hpp"
#include "widgets/bouton_degrade.hpp"
#include "widgets/tooltip.hpp"

// A tooltip once kept a copy of the interpreter's handle, whose own count of
// fresh names then gave out command names the original had given already.
static_assert(!std::is_copy_constructible_v<tk::Interp> && !std::is_copy_assignable_v<tk::Interp>,
              "one handle per interpreter, shared by reference");

namespace {

using test::TkTest;

class TooltipTest : public TkTest {
protected:
    // A button-sized frame in a grid cell of `parent`, with a tooltip.
    std::string cible(const std::string& texte, const std::string& parent = ".") {
        std::string w = interp_->nouveau_chemin(parent, "cible");
        tcl({"frame", w, "-width", 60, "-height", 40, "-bg", "#223344"});
        tcl({"grid", w, "-padx", 17, "-pady", 23});
        widgets::Tooltip::attacher(*interp_, w, texte);
        update();
        return w;
    }
    void evenement(const std::string& w, const char* ev) {
        update();
        tcl({"event", "generate", w, ev});
        update();
    }
    // The popups: the toplevel children of `w`.
    std::vector<std::string> popups(const std::string& w) {
        std::vector<std::string> v;
        std::istringstream in(tcl({"winfo", "children", w}));
        for (std::string c; in >> c;)
            if (tcl({"winfo", "class", c}) == "Toplevel") v.push_back(c);
        return v;
    }
    int entier(std::initializer_list<tk::Mot> mots) { return std::stoi(tcl(mots)); }
    std::string commandes() { return tcl({"llength", tcl({"info", "commands", "::vornicelle_cmd*"})}); }
};

TEST_F(TooltipTest, PopupJusteSousLeControle) {
    std::string w = cible(" Chronomètre ");
    EXPECT_TRUE(popups(w).empty());
    evenement(w, "<Enter>");
    auto p = popups(w);
    ASSERT_EQ(p.size(), 1u);
    const std::string& popup = p[0];
    EXPECT_EQ(tcl({"wm", "overrideredirect", popup}), "1");
    EXPECT_EQ(tcl({"winfo", "ismapped", popup}), "1");
    const int x = entier({"winfo", "rootx", w}) + 1;
    const int y = entier({"winfo", "rooty", w}) + 40;
    EXPECT_EQ(entier({"winfo", "rootx", popup}), x);
    EXPECT_EQ(entier({"winfo", "rooty", popup}), y);
    std::string geometrie = tcl({"wm", "geometry", popup});
    EXPECT_EQ(geometrie.substr(geometrie.find('+')), "+" + std::to_string(x) + "+" + std::to_string(y));

    // One label, packed, with the tooltip's looks and the text as given.
    std::string label = tcl({"winfo", "children", popup});
    ASSERT_EQ(tcl({"winfo", "class", label}), "Label");
    EXPECT_EQ(tcl({"winfo", "manager", label}), "pack");
    EXPECT_EQ(tcl({label, "cget", "-text"}), " Chronomètre ");
    EXPECT_EQ(tcl({label, "cget", "-background"}), "Yellow");
    EXPECT_EQ(tcl({label, "cget", "-foreground"}), "#111");
    EXPECT_EQ(tcl({label, "cget", "-relief"}), "solid");
    EXPECT_EQ(tcl({label, "cget", "-borderwidth"}), "1");
    EXPECT_EQ(tcl({label, "cget", "-font"}), "Arial 10");
    EXPECT_EQ(tcl({label, "cget", "-justify"}), "center");

    // The popup stays where it was put while the pointer moves.
    tcl({"event", "generate", w, "<Motion>", "-x", 50, "-y", 30});
    update();
    EXPECT_EQ(entier({"winfo", "rootx", popup}), x);
    EXPECT_EQ(entier({"winfo", "rooty", popup}), y);
}

TEST_F(TooltipTest, PlaceeDApresLePointeurPasSousLui) {
    // The server's position comes with the pointer (%X %Y); Tk's own idea
    // of where the widget is may be wrong (under Xwayland, Weston's window
    // manager has Tk place the window 27 pixels too high). The popup goes
    // below the widget where the server has it, and never under the pointer.
    struct Cas {
        const char* nom;
        int decalage_x, decalage_y;  // the server's place less Tk's
        int x, y;                    // the pointer in the widget
        int hauteur;                 // the widget's
    };
    const Cas cas[] = {
        {"Tk juste", 0, 0, 10, 5, 40},
        {"Tk 27 px trop haut", 6, 27, 10, 5, 40},
        {"Tk 27 px trop bas", 0, -27, 59, 39, 40},
        {"pointeur plus bas que le décalage", 0, 0, 30, 45, 50},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::string w = interp_->nouveau_chemin(".", "cible");
        tcl({"frame", w, "-width", 60, "-height", c.hauteur});
        tcl({"grid", w, "-padx", 17, "-pady", 23});
        widgets::Tooltip::attacher(*interp_, w, " Chronomètre ");
        update();
        const int gauche = entier({"winfo", "rootx", w}) + c.decalage_x;
        const int haut = entier({"winfo", "rooty", w}) + c.decalage_y;
        const int X = gauche + c.x, Y = haut + c.y;
        tcl({"event", "generate", w, "<Enter>", "-x", c.x, "-y", c.y, "-rootx", X, "-rooty", Y});
        update();
        auto p = popups(w);
        ASSERT_EQ(p.size(), 1u);
        const int px = entier({"winfo", "rootx", p[0]}), py = entier({"winfo", "rooty", p[0]});
        EXPECT_EQ(px, gauche + 1);
        EXPECT_EQ(py, std::max(haut + 40, Y + 1));
        EXPECT_GT(py, Y) << "sous le pointeur";
        tcl({"destroy", w});
        update();
    }
}

TEST_F(TooltipTest, DecalagesEtBordureALEchelle) {
    struct Cas {
        double s;
        int dx, dy, bord;
    };
    for (Cas c : {Cas{1.5, 2, 60, 2}, Cas{2, 2, 80, 2}, Cas{3, 3, 120, 3}}) {
        SCOPED_TRACE(c.s);
        std::string w = interp_->nouveau_chemin(".", "cible");
        tcl({"frame", w, "-width", 60, "-height", 40});
        tcl({"grid", w, "-padx", 17, "-pady", 23});
        widgets::Tooltip::attacher(*interp_, w, " Réveil ", widgets::Echelle{c.s});
        evenement(w, "<Enter>");
        auto p = popups(w);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(entier({"winfo", "rootx", p[0]}), entier({"winfo", "rootx", w}) + c.dx);
        EXPECT_EQ(entier({"winfo", "rooty", p[0]}), entier({"winfo", "rooty", w}) + c.dy);
        EXPECT_EQ(tcl({tcl({"winfo", "children", p[0]}), "cget", "-borderwidth"}), std::to_string(c.bord));
        tcl({"destroy", w});
        update();
    }
}

TEST_F(TooltipTest, MontrerCacherReconstruire) {
    std::string w = cible(" Minuterie ");
    evenement(w, "<Enter>");
    ASSERT_EQ(popups(w).size(), 1u);
    const std::string premier = popups(w)[0];
    const std::string id = tcl({"winfo", "id", premier});
    const std::string geometrie = tcl({"wm", "geometry", premier});

    // A second <Enter> while shown changes nothing.
    evenement(w, "<Enter>");
    ASSERT_EQ(popups(w).size(), 1u);
    EXPECT_EQ(tcl({"winfo", "id", popups(w)[0]}), id);

    evenement(w, "<Leave>");
    EXPECT_TRUE(popups(w).empty());
    EXPECT_EQ(tcl({"winfo", "exists", premier}), "0");
    evenement(w, "<Leave>");  // while hidden: nothing
    EXPECT_TRUE(popups(w).empty());

    // Each showing builds a fresh popup, in the same place.
    for (int i = 0; i < 3; ++i) {
        evenement(w, "<Enter>");
        ASSERT_EQ(popups(w).size(), 1u);
        EXPECT_EQ(tcl({"wm", "geometry", popups(w)[0]}), geometrie);
        EXPECT_EQ(tcl({tcl({"winfo", "children", popups(w)[0]}), "cget", "-text"}), " Minuterie ");
        evenement(w, "<Leave>");
        EXPECT_TRUE(popups(w).empty());
    }

    // A popup destroyed behind the tooltip's back is built again.
    evenement(w, "<Enter>");
    ASSERT_EQ(popups(w).size(), 1u);
    tcl({"destroy", popups(w)[0]});
    evenement(w, "<Enter>");
    EXPECT_EQ(popups(w).size(), 1u);
    evenement(w, "<Leave>");
    EXPECT_TRUE(popups(w).empty());
}

TEST_F(TooltipTest, RemplaceLesLiaisonsExistantes) {
    std::string w = interp_->nouveau_chemin(".", "cible");
    tcl({"frame", w, "-width", 60, "-height", 40});
    tcl({"grid", w});
    tcl({"set", "::entrees", 0});
    tcl({"bind", w, "<Enter>", "incr ::entrees"});
    widgets::Tooltip::attacher(*interp_, w, "x");
    evenement(w, "<Enter>");
    EXPECT_EQ(tcl({"set", "::entrees"}), "0");
    EXPECT_EQ(popups(w).size(), 1u);
}

TEST_F(TooltipTest, DeuxLignesCentreesBlancsCompris) {
    std::string w = cible(" Hasard  \n 6 par défaut ");
    evenement(w, "<Enter>");
    ASSERT_EQ(popups(w).size(), 1u);
    std::string label = tcl({"winfo", "children", popups(w)[0]});
    EXPECT_EQ(tcl({label, "cget", "-text"}), " Hasard  \n 6 par défaut ");
    EXPECT_EQ(tcl({label, "cget", "-justify"}), "center");
    // Two lines high.
    const int ligne = entier({"font", "metrics", tcl({label, "cget", "-font"}), "-linespace"});
    EXPECT_GE(entier({"winfo", "reqheight", label}), 2 * ligne);
    EXPECT_LT(entier({"winfo", "reqheight", label}), 3 * ligne);
}

TEST_F(TooltipTest, PasRameneSurLEcranPresDuBord) {
    // A control in the bottom right corner of the 1024 x 768 screen.
    tcl({"toplevel", ".coin", "-width", 60, "-height", 40});
    tcl({"wm", "overrideredirect", ".coin", 1});
    tcl({"wm", "geometry", ".coin", "+990+750"});
    update();
    std::string w = cible(" Réveil ", ".coin");
    const int x = entier({"winfo", "rootx", w}) + 1;
    const int y = entier({"winfo", "rooty", w}) + 40;
    ASSERT_GT(y, 768);
    evenement(w, "<Enter>");
    ASSERT_EQ(popups(w).size(), 1u);
    EXPECT_EQ(entier({"winfo", "rootx", popups(w)[0]}), x);
    EXPECT_EQ(entier({"winfo", "rooty", popups(w)[0]}), y);
}

TEST_F(TooltipTest, PartAvecSonWidget) {
    const std::string avant = commandes();
    std::string w = cible(" Réveil ");
    evenement(w, "<Enter>");
    ASSERT_EQ(popups(w).size(), 1u);
    const std::string popup = popups(w)[0];
    tcl({"destroy", w});
    update();
    EXPECT_EQ(tcl({"winfo", "exists", popup}), "0");
    EXPECT_EQ(commandes(), avant);
    // No tooltip is attached to a window that does not exist.
    widgets::Tooltip::attacher(*interp_, ".absent", "x");
    EXPECT_EQ(commandes(), avant);
}

TEST_F(TooltipTest, MilliersDeBoutonsReconstruits) {
    // As the countdown and alarm buttons are: destroyed by their own press
    // while their popup shows, and built again with a new tooltip.
    const std::string commandes_avant = commandes();
    const std::string fenetres_avant = tcl({"winfo", "children", "."});
    std::string bouton;
    int appuis = 0;
    for (int i = 0; i < 3000; ++i) {
        bouton = widgets::bouton_degrade(*interp_, ".", "3.15", [&] {
            ++appuis;
            tcl({"destroy", bouton});
        }, "#6F6A20", "#6F6A20");
        tcl({"grid", bouton, "-row", 7, "-column", 1});
        widgets::Tooltip::attacher(*interp_, bouton, " Minuterie ");
        update();
        tcl({"event", "generate", bouton, "<Enter>"});
        if (i % 2) {
            tcl({"event", "generate", bouton, "<Leave>"});
            tcl({"event", "generate", bouton, "<Enter>"});
        }
        ASSERT_EQ(popups(bouton).size(), 1u);
        tcl({"event", "generate", bouton, "<ButtonPress-1>", "-x", 30, "-y", 20});
        ASSERT_EQ(tcl({"winfo", "exists", bouton}), "0");
    }
    update();
    EXPECT_EQ(appuis, 3000);
    EXPECT_EQ(commandes(), commandes_avant);
    EXPECT_EQ(tcl({"winfo", "children", "."}), fenetres_avant);
}

}  // namespace
