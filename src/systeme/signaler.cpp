#include "systeme/signaler.hpp"

#include <cstdio>
#include <string>

namespace systeme {

void signaler(std::string_view message, std::string_view suite) {
    // One write per call, so that lines from several places never mix.
    std::string ligne = "vornicelle : ";
    ligne += message;
    ligne += '\n';
    ligne += suite;
    std::fwrite(ligne.data(), 1, ligne.size(), stderr);
    std::fflush(stderr);
}

}  // namespace systeme
