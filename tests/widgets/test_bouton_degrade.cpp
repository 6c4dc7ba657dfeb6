// The gradient button's stripe colours, computed without a window.
#include <gtest/gtest.h>

#include "widgets/bouton_degrade.hpp"

namespace {

TEST(BoutonDegrade, CouleursCalculees) {
    // Pure computation, with 16-bit channels as `winfo rgb` gives them.
    auto bandes = widgets::couleurs_bandes({0x6f6f, 0xa2a2, 0xd9d9}, {0x2f2f, 0x4f4f, 0x6b6b});
    EXPECT_EQ(bandes[0], "#6fa2d9");
    EXPECT_EQ(bandes[1], "#6d9fd6");
    EXPECT_EQ(bandes[15], "#4f78a2");
    EXPECT_EQ(bandes[29], "#31526f");
    auto noir_blanc = widgets::couleurs_bandes({0, 0, 0}, {0xffff, 0xffff, 0xffff});
    EXPECT_EQ(noir_blanc[0], "#000000");
    EXPECT_EQ(noir_blanc[29], "#f7f7f7");  // 65535 * 29 / 30 = 63350.5 -> 0xf7
}

}  // namespace
