// The display field: its options, its looks and the edit operations.
#include <gtest/gtest.h>

#include "app_fixture.hpp"

namespace {

using test::AppTest;

TEST_F(AppTest, ChampAuDemarrage) {
    demarrer();
    EXPECT_EQ(texte(), "0");
    EXPECT_EQ(option_ecran("-justify"), "right");
    EXPECT_EQ(option_ecran("-bg"), "#DFFFE1");
    EXPECT_EQ(option_ecran("-fg"), "black");
    EXPECT_EQ(option_ecran("-bd"), "4");
    EXPECT_EQ(option_ecran("-relief"), "sunken");
    EXPECT_EQ(option_ecran("-width"), "20");
    EXPECT_EQ(option_ecran("-state"), "normal");
    std::string police = option_ecran("-font");
    EXPECT_EQ(tcl({"font", "actual", police, "-family"}), "DejaVu Sans");
    EXPECT_EQ(tcl({"font", "actual", police, "-size"}), "16");
}

TEST_F(AppTest, AjouterRegleDuZeroSeul) {
    demarrer();
    struct Cas {
        const char *avant, *ajout, *apres;
    };
    const Cas cas[] = {
        {"0", "7", "7"},       {"0", "0", "0"},     {"0", ".", "."},     {"0", "+", "+"},
        {"0.", "5", "0.5"},    {"00", "5", "005"},  {"10", "5", "105"},  {"-0", "5", "-05"},
        {"", "5", "5"},        {" 0", "5", " 05"},  {"0 ", "5", "0 5"},
        {"E : Division par 0", "5", "E : Division par 05"},
        {"⏰ 07:30", "é", "⏰ 07:30é"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.avant) + " + " + c.ajout);
        ecran().remplacer(c.avant);
        ecran().ajouter(c.ajout);
        EXPECT_EQ(texte(), c.apres);
    }
}

TEST_F(AppTest, TexteHorsPlanUnicodeIntact) {
    demarrer();
    // Characters beyond U+FFFF and NUL go through Tk and come back as UTF-8.
    const std::string s = std::string("a\xF0\x9F\x98\x80") + std::string(1, '\0') + "b";
    ecran().remplacer(s);
    EXPECT_EQ(texte(), s);
    // Tcl syntax in the text is only text.
    ecran().remplacer("[destroy .] $x {");
    EXPECT_EQ(texte(), "[destroy .] $x {");
    EXPECT_TRUE(interp_->existe("."));
}

TEST_F(AppTest, EffacerGardeLAspect) {
    demarrer();
    std::vector<std::string> appels;
    ecran().reset_chrono = [&] { appels.push_back("chrono"); };
    ecran().reset_minuteur = [&] { appels.push_back("minuteur"); };
    ecran().remplacer("⏰ 07:30");
    ecran().aspect_alerte();
    ecran().effacer();
    EXPECT_EQ(texte(), "");
    EXPECT_EQ(option_ecran("-justify"), "center");
    EXPECT_EQ(option_ecran("-bg"), "#FF4444");
    EXPECT_EQ(option_ecran("-fg"), "white");
    EXPECT_EQ(appels, (std::vector<std::string>{"chrono", "minuteur"}));
    ecran().ajouter("5");
    EXPECT_EQ(texte(), "5");

    appels.clear();
    ecran().reinitialiser();
    EXPECT_EQ(texte(), "0");
    EXPECT_EQ(option_ecran("-justify"), "right");
    EXPECT_EQ(option_ecran("-bg"), "#DFFFE1");
    EXPECT_EQ(option_ecran("-fg"), "black");
    EXPECT_EQ(appels, (std::vector<std::string>{"chrono", "minuteur"}));
    ecran().reinitialiser();
    EXPECT_EQ(texte(), "0");
}

TEST_F(AppTest, AspectChronoNeChangeQueLAlignement) {
    demarrer();
    ecran().aspect_alerte();
    ecran().aspect_chrono();
    EXPECT_EQ(option_ecran("-justify"), "center");
    EXPECT_EQ(option_ecran("-bg"), "#FF4444");
    ecran().aspect_normal();
    ecran().aspect_chrono();
    EXPECT_EQ(option_ecran("-justify"), "center");
    EXPECT_EQ(option_ecran("-bg"), "#DFFFE1");
    EXPECT_EQ(option_ecran("-fg"), "black");
}

TEST_F(AppTest, SupprimerDepuis) {
    demarrer();
    ecran().remplacer("123");
    ecran().supprimer_depuis(ecran().longueur() - 1);
    EXPECT_EQ(texte(), "12");
    ecran().remplacer("");
    ecran().supprimer_depuis(ecran().longueur() - 1);
    EXPECT_EQ(texte(), "");
}

}  // namespace
