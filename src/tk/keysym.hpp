// Keysyms by their X names, whichever Tk reports the key.
#pragma once

#include <string>
#include <string_view>

namespace tk {

// The X name of the keysym whose number is `numero` (Tk's %N, in decimal):
// "plus" for 43, "KP_Add" for 65451. Tk 8.6's %K gives the same name; Tk
// 9.0's gives "+" for "plus", "*" for "asterisk" and so on. Empty when the
// number is not one or X has no name for it.
std::string nom_keysym(std::string_view numero);

}  // namespace tk
