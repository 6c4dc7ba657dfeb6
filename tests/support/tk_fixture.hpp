// A fresh Tcl interpreter with Tk for each test, on the X server named by
// DISPLAY (the test command starts its own Xvfb).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tk/session.hpp"

namespace test {

class TkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a command and expects it to succeed; gives its result.
    std::string tcl(std::initializer_list<tk::Mot> mots);
    // Processes pending events (and idle callbacks) until none remain.
    void update();
    // The window in grid cell (row, column) of ".", or "".
    std::string cellule(int row, int column);
    // One value of `grid info` for window `w`.
    std::string grid_info(const std::string& w, const std::string& option);
    // A press of mouse button 1 at (x, y) in window `w`.
    void clic(const std::string& w, int x = 30, int y = 20);
    // The ids of every item of canvas `c`, in stacking order.
    std::vector<std::string> items(const std::string& c);
    // A key press delivered to the focus window, by keysym.
    void touche(const std::string& keysym, int state = 0);

    std::unique_ptr<tk::Session> session_;
    const tk::Interp* interp_ = nullptr;  // session_'s
};

}  // namespace test
