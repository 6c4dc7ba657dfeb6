// The factor of the desktop's density, and pixels at that factor.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "widgets/echelle.hpp"

namespace {

// The table expects the dpi over 96 rounded to the nearest quarter, halves up, never under 1:
// 108/96 = 1.125 gives 1.25, and 239/96 ≈ 2.49 gives 2.5. Zero, negative, infinite and NaN dpi
// give 1.
TEST(FacteurEchelle, QuartLePlusProcheJamaisSousUn) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Cas {
        double dpi, s;
    };
    const Cas cas[] = {
        {96, 1},     {100, 1},    {72, 1},        {1, 1},          {0, 1},   {-192, 1},
        {107.9, 1},  {108, 1.25}, {120, 1.25},    {131.9, 1.25},   {132, 1.5}, {144, 1.5},
        {168, 1.75}, {192, 2},    {200, 2},       {239, 2.5},      {288, 3}, {384, 4},
        {1e9, widgets::ECHELLE_MAX}, {inf, 1},    {std::nan(""), 1},
    };
    for (const auto& c : cas) EXPECT_EQ(widgets::facteur_echelle(c.dpi), c.s) << c.dpi;
}

TEST(FacteurEchelle, PixelsArrondisUneFois) {
    struct Cas {
        double s;
        int pixels, attendu;
    };
    const Cas cas[] = {
        {1, 40, 40}, {1, 1, 1},   {1.25, 60, 75}, {1.25, 2, 3},   {1.5, 1, 2},  {1.5, 5, 8},
        {1.5, 10, 15}, {1.5, 40, 60}, {1.75, 4, 7}, {2, 6, 12},   {2, 0, 0},    {3, 30, 90},
    };
    // Each case expects s × pixels rounded once, halves up: 1.25 × 2 = 2.5 gives 3, and 1.5 × 5 =
    // 7.5 gives 8.
    for (const auto& c : cas) EXPECT_EQ(widgets::Echelle{c.s}.px(c.pixels), c.attendu) << c.s << " " << c.pixels;
    // Tk's scaling counts pixels per point, so factor 2 means 2 × 96 pixels per 72 points.
    EXPECT_DOUBLE_EQ(widgets::Echelle{2}.tk_scaling(), 192.0 / 72.0);
}

}  // namespace
