#include "tk/frappes.hpp"

#include <exception>
#include <utility>

#include <X11/Xutil.h>
#include <tk.h>

#include "systeme/signaler.hpp"

namespace tk {

struct Frappes::Veilleur {
    std::function<bool(const Frappe&)> action;
};

namespace {

// `c` as UTF-8.
std::string utf8(unsigned long c) {
    std::string s;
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
    const int n = XLookupString(&ev, octets, sizeof octets, &ks, nullptr);
    f.keysym = ks;
    // The character typed: a Unicode keysym's own, else Latin-1's one byte.
    unsigned long c = 0;
    if ((ks & 0xFF000000UL) == 0x01000000UL)
        c = ks & 0x00FFFFFFUL;
    else if (n == 1)
        c = static_cast<unsigned char>(octets[0]);
    if (c > 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0)) {
        f.texte = utf8(c);
    } else if (const char* nom = XKeysymToString(ks)) {
        f.texte = nom;
    }
    return f;
}

int generique(ClientData cd, XEvent* ev) {
    if (ev->type != KeyPress && ev->type != KeyRelease) return 0;
    try {
        return static_cast<Frappes::Veilleur*>(cd)->action(frappe(ev->xkey)) ? 1 : 0;
    } catch (const std::exception& e) {
        systeme::signaler(e.what());
    } catch (...) {
        systeme::signaler("unknown exception in a key's listener");
    }
    return 0;
}

}  // namespace

// Tk's generic handlers see every event first, whatever window it is for;
// one that answers 1 ends the event there.
Frappes::Frappes(std::function<bool(const Frappe&)> action)
    : veilleur_(std::make_unique<Veilleur>(Veilleur{std::move(action)})) {
    Tk_CreateGenericHandler(generique, veilleur_.get());
}

Frappes::~Frappes() { Tk_DeleteGenericHandler(generique, veilleur_.get()); }

}  // namespace tk
