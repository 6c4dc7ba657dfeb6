// The two-digit text of a time's or a date's field, which the date line,
// the stopwatch, the countdown and the alarm all write with.
#include "systeme/horloge.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>

namespace {

TEST(DeuxChiffres, ZeroDevantUnSeulChiffre) {
    const std::pair<long long, const char*> cas[] = {
        {0, "00"},   {7, "07"},   {9, "09"},     {10, "10"},  {59, "59"},
        {99, "99"},  {100, "100"}, {123, "123"}, {-1, "-1"},  {-5, "-5"},
        {-10, "-10"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"},
        {LLONG_MAX, "9223372036854775807"}, {LLONG_MIN, "-9223372036854775808"},
    };
    for (const auto& [v, attendu] : cas) EXPECT_EQ(systeme::deux_chiffres(v), attendu) << v;
}

}  // namespace
