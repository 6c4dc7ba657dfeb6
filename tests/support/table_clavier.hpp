// The keyboard mapping, one row per key press with the focus outside the
// display field: the rules' test runs every row on a field in memory
// (tests/core), the window's test sends each one as a real key event
// (tests/ui), so that one proves the rules and the other the wiring, on
// the same rows.
#pragma once

namespace test {

// Modifier bits of a key event's state. On a US layout "plus" and
// "asterisk" are shifted keys, and the keypad digits need NumLock.
inline constexpr int SHIFT = 1, CONTROL = 4, ALT = 8, NUMLOCK = 16;

struct CasClavier {
    const char* keysym;
    int etat;  // the modifiers held, for a real event; the mapping ignores them
    const char *avant, *apres;
    bool clic;          // the click sound
    bool reinitialise;  // the reset, which also brings the normal look back
    bool evenement = true;  // false: a name no real key press carries
};

inline constexpr CasClavier TABLE_CLAVIER[] = {
    {"KP_0", NUMLOCK, "1", "10", false, false},        {"KP_1", NUMLOCK, "1", "11", false, false},
    {"KP_2", NUMLOCK, "1", "12", false, false},        {"KP_3", NUMLOCK, "1", "13", false, false},
    {"KP_4", NUMLOCK, "1", "14", false, false},        {"KP_5", NUMLOCK, "1", "15", false, false},
    {"KP_6", NUMLOCK, "1", "16", false, false},        {"KP_7", NUMLOCK, "1", "17", false, false},
    {"KP_8", NUMLOCK, "1", "18", false, false},        {"KP_9", NUMLOCK, "1", "19", false, false},
    {"KP_7", NUMLOCK, "0", "7", false, false},         {"KP_0", NUMLOCK, "0", "0", false, false},
    {"KP_Add", 0, "1", "1+", false, false},            {"plus", SHIFT, "1", "1+", false, false},
    {"KP_Subtract", 0, "1", "1-", false, false},       {"minus", 0, "1", "1-", false, false},
    {"KP_Multiply", 0, "1", "1*", false, false},       {"asterisk", SHIFT, "1", "1*", false, false},
    {"KP_Divide", 0, "1", "1/", false, false},         {"slash", 0, "1", "1/", false, false},
    {"KP_Decimal", NUMLOCK, "1", "1.", false, false},  {"period", 0, "1", "1.", false, false},
    {"period", 0, "0", ".", false, false},
    {"Return", 0, "1+2", "3", true, false},            {"KP_Enter", 0, "1+2", "3", true, false},
    {"BackSpace", 0, "123", "12", false, false},       {"BackSpace", 0, "7", "", false, false},
    {"BackSpace", 0, "", "", false, false},            {"BackSpace", 0, "5é", "5", false, false},
    {"Delete", 0, "123", "0", false, true},            {"Escape", 0, "123", "0", false, true},
    // Held modifiers make no difference.
    {"minus", CONTROL, "1", "1-", false, false},       {"Return", ALT, "2*3", "6", true, false},
    {"KP_5", NUMLOCK | CONTROL, "1", "15", false, false},
    // Keys outside the table do nothing.
    {"3", 0, "1", "1", false, false},                  {"0", 0, "0", "0", false, false},
    {"a", 0, "1", "1", false, false},                  {"space", 0, "1", "1", false, false},
    {"equal", 0, "1+2", "1+2", false, false},          {"F1", 0, "1", "1", false, false},
    {"Shift_L", 0, "1", "1", false, false},            {"KP_Insert", 0, "1", "1", false, false},
    {"KP_", 0, "1", "1", false, false, false},         {"KP_10", 0, "1", "1", false, false, false},
};

}  // namespace test
