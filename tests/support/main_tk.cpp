/*
 * Runs every Google Test test after initialising Tk with the program path.
 */
#include <gtest/gtest.h>

#include "tk/session.hpp"

int main(int argc, char** argv) {
    tk::initialiser(argv[0]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
