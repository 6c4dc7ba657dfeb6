// The keypad, the "=" action and the keyboard mapping, driven by real
// clicks on the drawn keys and real key events.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/clavier.hpp"
#include "app_fixture.hpp"
#include "table_clavier.hpp"
#include "widgets/bouton_degrade.hpp"

namespace {

using test::AppTest;
using test::NUMLOCK;
using test::SHIFT;

class ClavierTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        demarrer();
        vider_journal();
    }

    // The keypad key showing `texte`, found through its grid cell.
    std::string touche_pave(std::string_view texte) {
        for (std::size_t i = 0; i < core::boutons.size(); ++i)
            if (core::boutons[i] == texte) return cellule(8 + static_cast<int>(i / 4), static_cast<int>(i % 4));
        ADD_FAILURE() << "pas de touche " << texte;
        return "";
    }
    void cliquer(std::string_view texte) { clic(touche_pave(texte)); }

    widgets::Rgb16 rgb(std::string_view couleur) {
        std::istringstream in(tcl({"winfo", "rgb", ".", couleur}));
        widgets::Rgb16 c;
        in >> c.r >> c.g >> c.b;
        return c;
    }
    // The exact line the fake `play` records for an effect, written out.
    std::string son(const char* debut, const char* duree) {
        return (dossier_ / "vornicelle.wav").string() + " trim " + debut + " " + duree;
    }
    std::string clic_son() { return son("0.0", "0.1"); }
    std::string erreur_son() { return son("0.1", "0.1"); }
    // The players' lines, sorted: players run side by side and the second
    // one started may write first.
    std::vector<std::string> sons_joues(std::size_t n) {
        auto v = attendre_journal(n);
        std::sort(v.begin(), v.end());
        return v;
    }

    void focus(const std::string& w) {
        tcl({"focus", "-force", w});
        update();
    }
};

TEST_F(ClavierTest, PaveDansSesCellulesEtSesCouleurs) {
    struct Palette {
        const char *c1, *c2;
    };
    const Palette operateur{"#3A2209", "#8C7A5B"}, egal{"#007700", "#007700"}, chiffre{"#222222", "#666666"};
    const char* attendu[4][4] = {{"7", "8", "9", "/"}, {"4", "5", "6", "*"}, {"1", "2", "3", "-"}, {"0", ".", "=", "+"}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            std::string t = attendu[r][c];
            SCOPED_TRACE(t);
            std::string b = cellule(8 + r, c);
            ASSERT_FALSE(b.empty());
            EXPECT_EQ(tcl({"winfo", "class", b}), "Canvas");
            EXPECT_EQ(tcl({"winfo", "parent", b}), ".");
            EXPECT_EQ(grid_info(b, "-padx"), "6");
            EXPECT_EQ(grid_info(b, "-pady"), "2");
            auto v = items(b);
            ASSERT_EQ(v.size(), 39u);
            EXPECT_EQ(tcl({b, "itemcget", v[38], "-text"}), t);
            EXPECT_EQ(tcl({b, "itemcget", v[38], "-fill"}), "white");
            EXPECT_EQ(tcl({"font", "actual", tcl({b, "itemcget", v[38], "-font"}), "-size"}), "16");
            Palette p = t == "=" ? egal : (t == "/" || t == "*" || t == "-" || t == "+") ? operateur : chiffre;
            auto bandes = widgets::couleurs_bandes(rgb(p.c2), rgb(p.c1));
            EXPECT_EQ(tcl({b, "itemcget", v[0], "-fill"}), bandes[0]);
            EXPECT_EQ(tcl({b, "itemcget", v[29], "-fill"}), bandes[29]);
        }
    }
    // Nothing else in those rows.
    for (int r = 8; r <= 11; ++r) EXPECT_EQ(tcl({"llength", tcl({"grid", "slaves", ".", "-row", r})}), "4") << r;
}

TEST_F(ClavierTest, SeptPlusCinqEgal) {
    cliquer("7");
    EXPECT_EQ(texte(), "7");
    cliquer("+");
    cliquer("5");
    EXPECT_EQ(texte(), "7+5");
    cliquer("=");
    EXPECT_EQ(texte(), "12");
    EXPECT_EQ(attendre_journal(4), std::vector<std::string>(4, clic_son()));
}

TEST_F(ClavierTest, PointSurLeZeroSeul) {
    cliquer(".");
    EXPECT_EQ(texte(), ".");
    cliquer("5");
    EXPECT_EQ(texte(), ".5");
    cliquer("=");
    EXPECT_EQ(texte(), "0.5");
    cliquer("0");
    EXPECT_EQ(texte(), "0.50");
}

TEST_F(ClavierTest, ResultatsEtEchecs) {
    struct Cas {
        const char *avant, *apres;
        bool echec;
    };
    // The table of results and failures runs on a field in memory
    // (tests/core); here, that a click on "=" reaches the calculator and
    // its text and sounds reach the window.
    const Cas cas[] = {
        {"7/2", "3.5", false}, {"2**100", "1267650600228229401496703205376", false},
        {"2/0", "E : Division par 0", true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string("« ") + c.avant + " »");
        ecran().remplacer(c.avant);
        vider_journal();
        cliquer("=");
        EXPECT_EQ(texte(), c.apres);
        std::vector<std::string> sons{clic_son()};
        if (c.echec) sons.push_back(erreur_son());
        EXPECT_EQ(sons_joues(sons.size()), sons);
    }
}

TEST_F(ClavierTest, EgalRemetLesChronometresEtGardeLAspect) {
    std::vector<std::string>& appels = remises_;
    appels.clear();

    // A running time in the field: evaluation fails, both are reset, and
    // the error stands centred.
    ecran().ecrire(Aspect::chrono, "00:01.5");
    cliquer("=");
    EXPECT_EQ(texte(), "E : Division par 0");
    EXPECT_EQ(appels, (std::vector<std::string>{"chrono", "minuteur"}));
    EXPECT_EQ(option_ecran("-justify"), "center");
    EXPECT_EQ(option_ecran("-bg"), "#DFFFE1");

    // After an alert, a result stands red and centred too.
    appels.clear();
    ecran().ecrire(Aspect::alerte, "1+1");
    cliquer("=");
    EXPECT_EQ(texte(), "2");
    EXPECT_EQ(appels, (std::vector<std::string>{"chrono", "minuteur"}));
    EXPECT_EQ(option_ecran("-justify"), "center");
    EXPECT_EQ(option_ecran("-bg"), "#FF4444");
    EXPECT_EQ(option_ecran("-fg"), "white");
}

TEST_F(ClavierTest, TableDuClavier) {
    // The rows that the rules' test runs on a field in memory, here as
    // real key events on the window.
    focus(".");
    for (const test::CasClavier& c : test::TABLE_CLAVIER) {
        if (!c.evenement) continue;
        SCOPED_TRACE(std::string(c.keysym) + " sur « " + c.avant + " »");
        ecran().ecrire(Aspect::chrono, c.avant);
        vider_journal();
        touche(c.keysym, c.etat);
        EXPECT_EQ(texte(), c.apres);
        EXPECT_EQ(option_ecran("-justify"), c.reinitialise ? "right" : "center");
        auto sons = attendre_journal(c.clic ? 1 : 0);
        EXPECT_EQ(sons, c.clic ? std::vector<std::string>{clic_son()} : std::vector<std::string>{});
    }
}

TEST_F(ClavierTest, EntreeEchoueAvecLeSonDErreur) {
    focus(".");
    ecran().remplacer("2/0");
    touche("KP_Enter");
    EXPECT_EQ(texte(), "E : Division par 0");
    EXPECT_EQ(sons_joues(2), (std::vector<std::string>{clic_son(), erreur_son()}));
}

TEST_F(ClavierTest, FocusDansLeChampUneSeuleFrappe) {
    struct Cas {
        const char* keysym;
        int state;
        std::string avant;
        int curseur;
        std::string apres;
        bool clic;
    };
    const Cas cas[] = {
        // Typed once, at the cursor, by the field.
        {"KP_3", NUMLOCK, "12", 2, "123", false},
        {"KP_3", NUMLOCK, "12", 0, "312", false},
        {"plus", SHIFT, "12", 2, "12+", false},
        {"KP_Add", 0, "12", 1, "1+2", false},
        {"minus", 0, "7", 1, "7-", false},
        {"asterisk", SHIFT, "7", 0, "*7", false},
        {"slash", 0, "75", 1, "7/5", false},
        {"KP_Decimal", NUMLOCK, "12", 1, "1.2", false},
        {"4", 0, "12", 2, "124", false},
        {"x", 0, "12", 1, "1x2", false},
        // Typed into the lone "0", a character replaces it, on either side.
        {"period", 0, "0", 1, ".", false},
        {"KP_7", NUMLOCK, "0", 0, "7", false},
        {"7", 0, "0", 1, "7", false},
        {"0", 0, "0", 0, "0", false},
        {"7", 0, "00", 1, "070", false},
        {"7", 0, "0.", 2, "0.7", false},
        // BackSpace: the one character before the cursor.
        {"BackSpace", 0, "1234", 2, "134", false},
        {"BackSpace", 0, "1234", 0, "1234", false},
        {"BackSpace", 0, "0", 1, "", false},
        // Acted on once, by the mapping.
        {"Return", 0, "1+2", 3, "3", true},
        {"KP_Enter", 0, "1+2", 1, "3", true},
        {"Escape", 0, "1+2", 3, "0", false},
        {"Delete", 0, "1+2", 0, "0", false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.keysym) + " sur « " + c.avant + " », curseur " + std::to_string(c.curseur));
        ecran().remplacer(c.avant);
        focus(".ecran");
        tcl({".ecran", "selection", "clear"});
        tcl({".ecran", "icursor", c.curseur});
        vider_journal();
        touche(c.keysym, c.state);
        EXPECT_EQ(texte(), c.apres);
        EXPECT_EQ(attendre_journal(c.clic ? 1 : 0), c.clic ? std::vector<std::string>{clic_son()}
                                                            : std::vector<std::string>{});
    }
}

TEST_F(ClavierTest, FocusDansLeChampSeptMoinsCinq) {
    // The faults this mends: 7-5 gave 12, 7*5 gave 16807, 7/5 gave 1 and
    // 1.5+1 failed, as the keys were typed twice.
    struct Cas {
        std::vector<std::pair<const char*, int>> touches;
        const char* resultat;
    };
    const Cas cas[] = {
        {{{"7", 0}, {"minus", 0}, {"5", 0}}, "2"},
        {{{"7", 0}, {"asterisk", SHIFT}, {"5", 0}}, "35"},
        {{{"7", 0}, {"slash", 0}, {"5", 0}}, "1.4"},
        {{{"1", 0}, {"period", 0}, {"5", 0}, {"plus", SHIFT}, {"1", 0}}, "2.5"},
        {{{"KP_7", NUMLOCK}, {"KP_Subtract", 0}, {"KP_5", NUMLOCK}}, "2"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.resultat);
        ecran().remplacer("");
        focus(".ecran");
        for (const auto& [k, etat] : c.touches) touche(k, etat);
        touche("Return");
        EXPECT_EQ(texte(), c.resultat);
    }
}

TEST_F(ClavierTest, AnneauDeFocus) {
    // The ring keeps Tk's width and its colour without the focus, so the
    // window looks as before until the field takes the keyboard.
    tcl({"entry", ".temoin"});
    EXPECT_EQ(option_ecran("-highlightthickness"), std::to_string(app::Ecran::EPAISSEUR_ANNEAU));
    EXPECT_EQ(option_ecran("-highlightthickness"), tcl({".temoin", "cget", "-highlightthickness"}));
    EXPECT_EQ(option_ecran("-highlightbackground"), tcl({".temoin", "cget", "-highlightbackground"}));
    EXPECT_EQ(option_ecran("-highlightcolor"), app::Ecran::COULEUR_ANNEAU_FOCUS);
    // Plainly apart from the ring without focus.
    widgets::Rgb16 sans = rgb(option_ecran("-highlightbackground")), avec = rgb(app::Ecran::COULEUR_ANNEAU_FOCUS);
    EXPECT_TRUE(sans.r != avec.r || sans.g != avec.g || sans.b != avec.b);
}

TEST_F(ClavierTest, LaFinResteEnVue) {
    // 28 keypad clicks overflow the field; each one's digit stays in sight.
    for (int i = 0; i < 28; ++i) cliquer(i % 2 ? "8" : "9");
    update();
    EXPECT_NE(tcl({"lindex", tcl({".ecran", "xview"}), 0}), "0.0");
    EXPECT_EQ(tcl({"lindex", tcl({".ecran", "xview"}), 1}), "1.0");
    // So does a long result, and a keyboard digit after the user scrolled back.
    ecran().remplacer("10**60//7");
    cliquer("=");
    update();
    EXPECT_EQ(texte(), "142857142857142857142857142857142857142857142857142857142857");
    EXPECT_EQ(tcl({"lindex", tcl({".ecran", "xview"}), 1}), "1.0");
    tcl({".ecran", "xview", "moveto", 0});
    focus(".");
    touche("KP_1", NUMLOCK);
    EXPECT_EQ(tcl({"lindex", tcl({".ecran", "xview"}), 1}), "1.0");
}

}  // namespace
