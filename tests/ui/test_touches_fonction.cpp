// The function keys, the "C" key, the angle-unit selector and the die, in
// the real window: their places and looks, and what a press does to the
// display field and the sounds.
#include <gtest/gtest.h>

#include <gmpxx.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app_fixture.hpp"

namespace {

struct Touche {
    const char* texte;
    int row, column;
    const char* haut;  // top stripe colour (c2)
    int pady;
};

const Touche TOUCHES[] = {
    {"Ln", 5, 0, "#6fa2d9", 2},  {"x²", 5, 1, "#6fa2d9", 2},  {"Sin", 5, 2, "#6fa2d9", 2},
    {"C", 5, 3, "#cc3333", 2},   {"log", 6, 0, "#6fa2d9", 2}, {"√", 6, 1, "#6fa2d9", 2},
    {"Cos", 6, 2, "#6fa2d9", 2}, {"π", 6, 3, "#cfc55a", 2},   {"♣", 7, 3, "#ff7f50", 1},
};

class TouchesTest : public test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        demarrer();
    }
    // The display's clears since `remises_` was last emptied.
    long remises_chrono() const { return std::count(remises_.begin(), remises_.end(), "chrono"); }
    // A press on the radio button of unit `unite`.
    void choisir_unite(const std::string& unite) {
        tcl({std::string(".cadre_radio.") + (unite == "Degrés" ? "degres" : "radians"), "invoke"});
    }
    std::string bouton(const std::string& texte) {
        for (const auto& t : TOUCHES)
            if (texte == t.texte) return cellule(t.row, t.column);
        ADD_FAILURE() << "no key " << texte;
        return "";
    }
    void appuyer(const std::string& texte) { clic(bouton(texte)); }
    // The lines the fake player should have recorded: one error sound or none.
    std::vector<std::string> sons(bool erreur) {
        return erreur ? std::vector<std::string>{ligne_son("erreur")} : std::vector<std::string>{};
    }
};

TEST_F(TouchesTest, SelecteurDUnite) {
    EXPECT_EQ(tcl({"set", "::unite_choisie"}), "Degrés");
    const std::string cadre = ".cadre_radio";
    EXPECT_EQ(tcl({"winfo", "class", cadre}), "Frame");
    EXPECT_EQ(tcl({cadre, "cget", "-bg"}), "#111111");
    EXPECT_EQ(grid_info(cadre, "-row"), "2");
    EXPECT_EQ(grid_info(cadre, "-column"), "0");
    EXPECT_EQ(grid_info(cadre, "-columnspan"), "4");
    EXPECT_EQ(grid_info(cadre, "-padx"), "0");
    EXPECT_EQ(grid_info(cadre, "-pady"), "5");

    std::istringstream enfants(tcl({"pack", "slaves", cadre}));
    std::vector<std::string> radios;
    for (std::string r; enfants >> r;) radios.push_back(r);
    ASSERT_EQ(radios.size(), 2u);
    const char* valeurs[] = {"Degrés", "Radians"};
    for (size_t i = 0; i < 2; ++i) {
        const std::string& r = radios[i];
        SCOPED_TRACE(valeurs[i]);
        EXPECT_EQ(tcl({"winfo", "class", r}), "Radiobutton");
        EXPECT_EQ(tcl({r, "cget", "-text"}), valeurs[i]);
        EXPECT_EQ(tcl({r, "cget", "-value"}), valeurs[i]);
        EXPECT_EQ(tcl({r, "cget", "-variable"}), "unite_choisie");
        EXPECT_EQ(tcl({r, "cget", "-bg"}), "#111111");
        EXPECT_EQ(tcl({r, "cget", "-fg"}), "white");
        EXPECT_EQ(tcl({r, "cget", "-selectcolor"}), "#111111");
        EXPECT_EQ(tcl({r, "cget", "-activebackground"}), "#111111");
        EXPECT_EQ(tcl({r, "cget", "-activeforeground"}), "white");
        EXPECT_EQ(tcl({r, "cget", "-font"}), "Arial 10");
        EXPECT_EQ(tcl({r, "cget", "-borderwidth"}), "0");
        // The focus ring in the place of the 1-pixel padding, unseen
        // without the focus.
        EXPECT_EQ(tcl({r, "cget", "-highlightthickness"}), "1");
        EXPECT_EQ(tcl({r, "cget", "-padx"}), "0");
        EXPECT_EQ(tcl({r, "cget", "-pady"}), "0");
        EXPECT_EQ(tcl({r, "cget", "-highlightbackground"}), "#111111");
        EXPECT_EQ(tcl({"dict", "get", tcl({"pack", "info", r}), "-side"}), "left");
        EXPECT_EQ(tcl({"dict", "get", tcl({"pack", "info", r}), "-padx"}), "5");
    }
    EXPECT_EQ(application_->touches_fonction().unite(), calc::Unite::degres);
    tcl({radios[1], "invoke"});
    EXPECT_EQ(tcl({"set", "::unite_choisie"}), "Radians");
    EXPECT_EQ(application_->touches_fonction().unite(), calc::Unite::radians);
    tcl({radios[0], "invoke"});
    EXPECT_EQ(tcl({"set", "::unite_choisie"}), "Degrés");
    EXPECT_EQ(application_->touches_fonction().unite(), calc::Unite::degres);
}

TEST_F(TouchesTest, CasesEtCouleurs) {
    for (const auto& t : TOUCHES) {
        SCOPED_TRACE(t.texte);
        std::string b = cellule(t.row, t.column);
        ASSERT_EQ(tcl({"winfo", "class", b}), "Canvas");
        EXPECT_EQ(grid_info(b, "-columnspan"), "1");
        EXPECT_EQ(grid_info(b, "-padx"), "2");
        EXPECT_EQ(grid_info(b, "-pady"), std::to_string(t.pady));
        auto v = items(b);
        ASSERT_EQ(v.size(), 39u);
        EXPECT_EQ(tcl({b, "itemcget", v[0], "-fill"}), t.haut);
        EXPECT_EQ(tcl({b, "itemcget", v[38], "-text"}), t.texte);
        EXPECT_EQ(tcl({b, "itemcget", v[38], "-fill"}), "white");
        EXPECT_EQ(tcl({"font", "actual", tcl({b, "itemcget", v[38], "-font"}), "-size"}), "16");
    }
    // Bottom colours, through the last stripe, between the two palettes.
    EXPECT_EQ(tcl({bouton("Ln"), "itemcget", items(bouton("Ln"))[29], "-fill"}), "#31526f");
    EXPECT_EQ(tcl({bouton("C"), "itemcget", items(bouton("C"))[29], "-fill"}), "#691212");

    // Rows 5 and 6 are made in reading order, the die after the stopwatch.
    std::istringstream enfants(tcl({"winfo", "children", "."}));
    std::vector<std::string> ordre;
    for (std::string w; enfants >> w;) ordre.push_back(w);
    auto rang = [&](const std::string& w) { return std::find(ordre.begin(), ordre.end(), w) - ordre.begin(); };
    const char* lecture[] = {"Ln", "x²", "Sin", "C", "log", "√", "Cos", "π"};
    for (size_t i = 1; i < std::size(lecture); ++i) EXPECT_LT(rang(bouton(lecture[i - 1])), rang(bouton(lecture[i])));
    EXPECT_LT(rang(cellule(7, 0)), rang(bouton("♣")));
}

TEST_F(TouchesTest, InfobulleDuDe) {
    std::string de = bouton("♣");
    update();
    tcl({"event", "generate", de, "<Enter>"});
    update();
    std::string popup = de + ".tooltip";
    ASSERT_EQ(tcl({"winfo", "exists", popup}), "1");
    EXPECT_EQ(tcl({tcl({"winfo", "children", popup}), "cget", "-text"}), " Hasard  \n 6 par défaut ");
    EXPECT_EQ(tcl({"winfo", "rootx", popup}), std::to_string(std::stoi(tcl({"winfo", "rootx", de})) + 1));
    EXPECT_EQ(tcl({"winfo", "rooty", popup}), std::to_string(std::stoi(tcl({"winfo", "rooty", de})) + 40));
    tcl({"event", "generate", de, "<Leave>"});
    update();
    EXPECT_EQ(tcl({"winfo", "exists", popup}), "0");
}

TEST_F(TouchesTest, AppuisSurLesTouches) {
    struct Cas {
        const char* avant;
        const char* touche;
        const char* unite;
        const char* apres;
        bool son;
    };
    // The keys' table runs on a field in memory (tests/core); here, that
    // each key, and the unit chosen on the radio buttons, reach the
    // calculator, and its text and sound reach the window.
    const Cas cas[] = {
        {"2", "√", "Degrés", "1.4142", false},   {"10", "Ln", "Degrés", "2.3026", false},
        {"2", "log", "Degrés", "0.301", false},  {"1.15", "x²", "Degrés", "1.32", false},
        {"30", "Sin", "Degrés", "0.5", false},   {"180", "Cos", "Degrés", "-1.0", false},
        {"90", "Sin", "Radians", "0.894", false}, {"3.1416", "Cos", "Radians", "-1.0", false},
        {"-1", "√", "Degrés", "E: <0", true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string("«") + c.avant + "» " + c.touche + " " + c.unite);
        choisir_unite(c.unite);
        ecran().remplacer(c.avant);
        vider_journal();
        remises_.clear();
        appuyer(c.touche);
        EXPECT_EQ(texte(), c.apres);
        EXPECT_EQ(remises_chrono(), 1);  // cleared once, on success as on failure
        EXPECT_EQ(attendre_journal(c.son ? 1 : 0), sons(c.son));
    }
}

TEST_F(TouchesTest, EnchainementDepuisLeDemarrage) {
    EXPECT_EQ(texte(), "0");
    appuyer("π");
    EXPECT_EQ(texte(), "3.1416");
    appuyer("x²");
    EXPECT_EQ(texte(), "9.87");
    appuyer("√");
    EXPECT_EQ(texte(), "3.1417");
    // The unit is read at each press.
    ecran().remplacer("90");
    tcl({".cadre_radio.radians", "invoke"});
    appuyer("Sin");
    EXPECT_EQ(texte(), "0.894");
    ecran().remplacer("90");
    tcl({".cadre_radio.degres", "invoke"});
    appuyer("Sin");
    EXPECT_EQ(texte(), "1.0");
    EXPECT_EQ(attendre_journal(0), sons(false));
}

TEST_F(TouchesTest, PiEffaceSeulementUnZeroSeul) {
    struct Cas {
        const char* avant;
        const char* apres;
        int remises;
    };
    // The rule's table runs on a field in memory (tests/core).
    const Cas cas[] = {
        {"0", "3.1416", 1}, {"2*", "2*3.1416", 0}, {"00", "003.1416", 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.avant);
        ecran().remplacer(c.avant);
        remises_.clear();
        appuyer("π");
        EXPECT_EQ(texte(), c.apres);
        EXPECT_EQ(remises_chrono(), c.remises);
    }
    EXPECT_EQ(attendre_journal(0), sons(false));
}

TEST_F(TouchesTest, PiLaisseTournerLeChrono) {
    clic(cellule(7, 0));  // the stopwatch starts
    EXPECT_EQ(texte(), "⏱ 00:00.0");
    appuyer("π");
    EXPECT_EQ(texte(), "⏱ 00:00.03.1416");
    // The stopwatch runs on: its next ticks rewrite the field with a later reading.
    planificateur_->avancer(1050);
    const std::string lecture = texte();
    EXPECT_EQ(lecture.rfind("⏱ 00:0", 0), 0u) << lecture;
    EXPECT_EQ(lecture.size(), std::string("⏱ 00:00.0").size()) << lecture;
    EXPECT_NE(lecture, "⏱ 00:00.0");
    // Any other function key clears the field, and so stops the stopwatch.
    appuyer("Cos");
    EXPECT_EQ(texte(), "Erreur");
    planificateur_->avancer(1000);
    EXPECT_EQ(texte(), "Erreur");
}

TEST_F(TouchesTest, LesTouchesGardentLAspect) {
    ecran().ecrire(Aspect::alerte, "4");
    appuyer("√");
    EXPECT_EQ(texte(), "2.0");
    EXPECT_EQ(option_ecran("-bg"), "#FF4444");
    EXPECT_EQ(option_ecran("-justify"), "center");
    // "C" resets, with the normal look and no sound.
    ecran().remplacer("7+5");
    vider_journal();
    remises_.clear();
    appuyer("C");
    EXPECT_EQ(texte(), "0");
    EXPECT_EQ(remises_chrono(), 1);
    EXPECT_EQ(option_ecran("-bg"), "#DFFFE1");
    EXPECT_EQ(option_ecran("-fg"), "black");
    EXPECT_EQ(option_ecran("-justify"), "right");
    EXPECT_EQ(attendre_journal(0), sons(false));
}

TEST_F(TouchesTest, DeDansSonIntervalle) {
    struct Cas {
        const char* avant;
        int plus_grand;
    };
    // A zero of either sign is the default die; 6.9 draws from 1 to 6.
    for (const Cas c : {Cas{"0", 6}, Cas{"-0", 6}, Cas{"6.9", 6}, Cas{"1.5", 1}, Cas{"2", 2}}) {
        SCOPED_TRACE(c.avant);
        std::set<std::string> vus;
        for (int i = 0; i < 150; ++i) {
            ecran().remplacer(c.avant);
            remises_.clear();
            appuyer("♣");
            vus.insert(texte());
            ASSERT_EQ(remises_chrono(), 1);
        }
        std::set<std::string> attendus;
        for (int v = 1; v <= c.plus_grand; ++v) attendus.insert(std::to_string(v));
        EXPECT_EQ(vus, attendus);
    }
    // A 301-digit bound.
    ecran().remplacer("1e300");
    appuyer("♣");
    mpz_class r(texte());
    mpz_class borne;
    mpz_set_d(borne.get_mpz_t(), 1e300);
    EXPECT_GE(r, 1);
    EXPECT_LE(r, borne);
    EXPECT_EQ(r.get_str(), texte());  // plain digits, no leading zero
    EXPECT_EQ(attendre_journal(0), sons(false));
}

TEST_F(TouchesTest, DeEchecsAvecLeSonDErreur) {
    struct Cas {
        const char* avant;
        const char* apres;
    };
    // The failures' table runs on a field in memory (tests/core).
    const Cas cas[] = {
        {"0.5", "Erreur < 1"}, {"7+5", "Erreur"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.avant);
        ecran().remplacer(c.avant);
        vider_journal();
        remises_.clear();
        appuyer("♣");
        EXPECT_EQ(texte(), c.apres);
        EXPECT_EQ(remises_chrono(), 1);
        EXPECT_EQ(attendre_journal(1), sons(true));
    }
}

}  // namespace
