// Checks on systeme::Resultat that show the reason of an unexpected failure.
#pragma once

#include <gtest/gtest.h>

#include "systeme/resultat.hpp"

namespace test {

// Passes when `r` is done; otherwise fails with its reason.
template <class T>
::testing::AssertionResult fait(const systeme::Resultat<T>& r) {
    if (r) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "failed: " << r.raison();
}

}  // namespace test
