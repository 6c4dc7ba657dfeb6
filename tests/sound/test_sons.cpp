// The sound players' argument vectors: which part of the sound file each
// effect plays, and the seconds written as `play` reads them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sound/sons.hpp"

namespace {

using Argv = std::vector<std::string>;

TEST(ArgumentsPlay, LesTroisEffets) {
    const std::string f = "/opt/données/vornicelle.wav";
    EXPECT_EQ(sound::arguments_play("clic", f), (Argv{"play", f, "trim", "0.0", "0.1"}));
    EXPECT_EQ(sound::arguments_play("erreur", f), (Argv{"play", f, "trim", "0.1", "0.1"}));
    EXPECT_EQ(sound::arguments_play("alarme", f), (Argv{"play", f, "trim", "0.3", "0.8"}));
    EXPECT_EQ(sound::arguments_play("bip", f), std::nullopt);
    EXPECT_EQ(sound::arguments_play("", f), std::nullopt);
}

TEST(ArgumentsPlay, SecondesLesPlusCourtesAvecUnPoint) {
    const std::pair<double, const char*> cas[] = {
        {0.0, "0.0"},     {0.2 - 0.1, "0.1"}, {1.1 - 0.3, "0.8"},   {3.0, "3.0"},
        {0.25, "0.25"},   {12.5, "12.5"},     {1e-5, "0.00001"},    {0.1 + 0.2, "0.30000000000000004"},
        {1e22, "10000000000000000000000.0"},
    };
    for (auto [v, attendu] : cas) EXPECT_EQ(sound::texte_secondes(v), attendu) << v;
}

}  // namespace
