/*
 * Turns each X key event into a Frappe, reading its keysym and typed character through Xlib, and
 * lets the action's answer decide whether Tk sees it.
 */
#include "tk/frappes.hpp"

#include <utility>

#include <X11/Xutil.h>
#include <tk.h>


namespace tk {

namespace {

// `c` as UTF-8.
std::string utf8(unsigned long c) {
    std::string s;
    // One to four bytes by range: 0xE9 (é) is below 0x800, giving 0xC3 then 0xA9.
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

Frappe frappe(XKeyEvent& ev) {
    Frappe f;
    f.appui = ev.type == KeyPress;
    f.etat = ev.state;
    f.code = ev.keycode;
    f.temps = ev.time;
    char octets[8] = {};
    KeySym ks = NoSymbol;
    // With no compose status, this gives the shifted keysym and at most eight bytes of Latin-1
    // text.
    const int n = XLookupString(&ev, octets, sizeof octets, &ks, nullptr);
    f.keysym = ks;
    // The character typed: a Unicode keysym's own, else Latin-1's one byte.
    unsigned long c = 0;
    // Keysyms with 0x01 in the top byte carry a Unicode code point in their low 24 bits.
    if ((ks & 0xFF000000UL) == 0x01000000UL)
        c = ks & 0x00FFFFFFUL;
    else if (n == 1)
        c = static_cast<unsigned char>(octets[0]);
    // Space, control characters, DEL and 0x80 to 0x9F give no text, so the keysym's name ("space")
    // is used.
    if (c > 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0)) {
        f.texte = utf8(c);
    } else if (const char* nom = XKeysymToString(ks)) {
        f.texte = nom;
    }
    return f;
}

}  // namespace

// A key taken by the action ends there: Tk never sees it.
Frappes::Frappes(std::function<bool(const Frappe&)> action)
    : generique_(
          [action = std::move(action)](XEvent& ev) {
              // Other events go on untouched.
              if (ev.type != KeyPress && ev.type != KeyRelease) return false;
              return action(frappe(ev.xkey));
          },
          "a key's listener") {}

}  // namespace tk
