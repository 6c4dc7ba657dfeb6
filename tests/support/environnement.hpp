// Saves a few environment variables when built, and puts them back when
// destroyed: a fixture that holds one gives the
// next test the process it found, even after a failed assertion.
#pragma once

#include <cstdlib>
#include <stdlib.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test {

class EnvironnementSauve {
public:
    EnvironnementSauve() {
        for (const char* nom : {"PATH", "HOME", "VORNICELLE_TEST_LOG", "APLAY_LOG"}) {
            const char* v = std::getenv(nom);
            variables_.emplace_back(nom, v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    ~EnvironnementSauve() {
        for (const auto& [nom, valeur] : variables_) {
            if (valeur)
                setenv(nom.c_str(), valeur->c_str(), 1);
            else
                unsetenv(nom.c_str());
        }
    }
    EnvironnementSauve(const EnvironnementSauve&) = delete;
    EnvironnementSauve& operator=(const EnvironnementSauve&) = delete;

    // PATH as it was when saved (or a sensible default).
    std::string path() const {
        const auto& v = variables_.front().second;
        return v ? *v : "/usr/bin:/bin";
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> variables_;
};

}  // namespace test
