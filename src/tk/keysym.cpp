/*
 * Turns Tk's decimal keysym number into its X name through Xlib's keysym table.
 */
#include "tk/keysym.hpp"

#include <X11/Xlib.h>

#include <charconv>

namespace tk {

std::string nom_keysym(std::string_view numero) {
    unsigned long ks = 0;
    auto [fin, erreur] = std::from_chars(numero.data(), numero.data() + numero.size(), ks);
    // Trailing text, an overflowing number or NoSymbol (zero) all give the empty name.
    if (erreur != std::errc{} || fin != numero.data() + numero.size() || ks == NoSymbol) return {};
    const char* nom = XKeysymToString(static_cast<KeySym>(ks));
    return nom ? nom : "";
}

}  // namespace tk
