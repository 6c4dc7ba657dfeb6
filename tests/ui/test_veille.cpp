// Watching a descriptor from Tcl's event loop, as the accessibility modules
// watch their D-Bus connections.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

#include "tk/veille.hpp"
#include "tk_fixture.hpp"

namespace {

using test::TkTest;

class VeilleTest : public TkTest {
protected:
    void SetUp() override {
        TkTest::SetUp();
        ASSERT_EQ(::pipe2(tube_, O_CLOEXEC), 0);
    }
    void TearDown() override {
        for (int fd : tube_)
            if (fd >= 0) ::close(fd);
        TkTest::TearDown();
    }
    int tube_[2] = {-1, -1};
};

TEST_F(VeilleTest, LActionVoitLeDescripteurPret) {
    int vu = 0;
    tk::Veille v(tube_[0], tk::Veille::LECTURE, [&](int pret) {
        vu |= pret;
        char c;
        EXPECT_EQ(::read(tube_[0], &c, 1), 1);
    });
    ASSERT_TRUE(v.surveille());
    update();
    EXPECT_EQ(vu, 0);
    ASSERT_EQ(::write(tube_[1], "x", 1), 1);
    update();
    EXPECT_EQ(vu, tk::Veille::LECTURE);
}

// The owner closes the descriptor first, and another file takes its
// number: the watch ends without harm (Tcl 9.0 once panicked there), and
// the new file is watched as any other.
TEST_F(VeilleTest, LeDescripteurFermeParSonProprietaire) {
    int vu = 0;
    auto v = std::make_unique<tk::Veille>(tube_[0], tk::Veille::LECTURE, [&](int) { ++vu; });
    const int numero = tube_[0];
    ::close(tube_[0]);
    ::close(tube_[1]);
    int nouveau[2];
    ASSERT_EQ(::pipe2(nouveau, O_CLOEXEC), 0);
    ASSERT_EQ(nouveau[0], numero);
    tube_[0] = nouveau[0];
    tube_[1] = nouveau[1];
    v.reset();
    EXPECT_EQ(vu, 0);
    int vu_nouveau = 0;
    tk::Veille w(tube_[0], tk::Veille::LECTURE, [&](int) {
        ++vu_nouveau;
        char c;
        EXPECT_EQ(::read(tube_[0], &c, 1), 1);
    });
    ASSERT_EQ(::write(tube_[1], "x", 1), 1);
    update();
    EXPECT_EQ(vu_nouveau, 1);
}

}  // namespace
