/*
 * Takes values a desktop launcher passes in the environment, builds the startup-notification
 * message that ends a launch, and reads the host name.
 */
#include "systeme/bureau.hpp"

#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace systeme {

std::optional<std::string> prendre_variable(const char* nom) {
    const char* valeur = std::getenv(nom);
    if (!valeur) return std::nullopt;
    // Copied before unsetenv, which may invalidate the pointer getenv gave.
    std::string texte(valeur);
    ::unsetenv(nom);
    if (texte.empty()) return std::nullopt;
    return texte;
}

std::string message_fin_demarrage(std::string_view id) {
    std::string message = "remove: ID=";
    // An id with no blank, quote or backslash stands bare; a"b gives remove: ID="a\"b".
    if (id.find_first_of(" \"\\") == std::string_view::npos) return message.append(id);
    message += '"';
    for (char c : id) {
        if (c == '"' || c == '\\') message += '\\';
        message += c;
    }
    return message += '"';
}

std::optional<std::string> nom_machine() {
    char nom[HOST_NAME_MAX + 1] = {};
    // One byte is kept back, so the zero-filled buffer stays terminated even when the name is cut
    // short.
    if (::gethostname(nom, sizeof nom - 1) != 0 || nom[0] == '\0') return std::nullopt;
    return std::string(nom, strnlen(nom, sizeof nom));
}

}  // namespace systeme
