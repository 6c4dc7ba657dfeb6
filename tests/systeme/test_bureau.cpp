// What the program takes from a launcher and sends back: the startup id,
// taken out of the environment, and the message that ends the launch.
#include "systeme/bureau.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "systeme/processus.hpp"

namespace {

TEST(FinDemarrage, MessageEtGuillemets) {
    const std::pair<const char*, const char*> cas[] = {
        {"lanceur-4242-machine-vornicelle-0_TIME1234", "remove: ID=lanceur-4242-machine-vornicelle-0_TIME1234"},
        {"a b_TIME1", "remove: ID=\"a b_TIME1\""},
        {"a\"b", "remove: ID=\"a\\\"b\""},
        {"a\\b", "remove: ID=\"a\\\\b\""},
        {"é=;,'", "remove: ID=é=;,'"},
    };
    for (const auto& [id, message] : cas) EXPECT_EQ(systeme::message_fin_demarrage(id), message) << id;
}

TEST(PrendreVariable, LueEtOteeDeLEnvironnement) {
    ::setenv("VORNICELLE_ESSAI_ID", "lanceur 7_TIME9", 1);
    EXPECT_EQ(systeme::prendre_variable("VORNICELLE_ESSAI_ID"), "lanceur 7_TIME9");
    EXPECT_EQ(std::getenv("VORNICELLE_ESSAI_ID"), nullptr);
    EXPECT_EQ(systeme::prendre_variable("VORNICELLE_ESSAI_ID"), std::nullopt);
    // Empty: none, and gone all the same.
    ::setenv("VORNICELLE_ESSAI_ID", "", 1);
    EXPECT_EQ(systeme::prendre_variable("VORNICELLE_ESSAI_ID"), std::nullopt);
    EXPECT_EQ(std::getenv("VORNICELLE_ESSAI_ID"), nullptr);
}

TEST(PrendreVariable, AbsenteDesEnfants) {
    ::setenv("VORNICELLE_ESSAI_ID", "x", 1);
    ASSERT_TRUE(systeme::prendre_variable("VORNICELLE_ESSAI_ID"));
    // A child started afterwards reports what it has: nothing.
    auto pid = systeme::lancer({"sh", "-c", "test -z \"${VORNICELLE_ESSAI_ID+x}\""});
    ASSERT_TRUE(pid) << pid.raison();
    auto statut = systeme::attendre(*pid);
    ASSERT_TRUE(statut);
    EXPECT_TRUE(WIFEXITED(*statut) && WEXITSTATUS(*statut) == 0);
}

TEST(NomMachine, CeluiDuSysteme) {
    auto nom = systeme::nom_machine();
    ASSERT_TRUE(nom);
    char attendu[256] = {};
    ASSERT_EQ(::gethostname(attendu, sizeof attendu - 1), 0);
    EXPECT_EQ(*nom, attendu);
}

}  // namespace
