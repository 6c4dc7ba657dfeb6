// Tk's default fonts, held open while the window is built.
//
// Tk makes every widget with its class's default font (TkDefaultFont for
// labels and buttons, TkTextFont for entries) before it takes the font it
// is given. Nothing else uses that default, so Tk closes it at once and
// opens it anew for the next widget: each time fontconfig's substitutions
// and fallback sort, some 3 million instructions. Held open here, each is
// opened once. What is drawn does not change.
#pragma once

#include <cstddef>
#include <vector>

#include "tk/interp.hpp"

struct Tk_Font_;

namespace tk {

class PolicesRetenues {
public:
    // Opens TkDefaultFont and TkTextFont on the main window's display.
    explicit PolicesRetenues(const Interp& interp);
    ~PolicesRetenues();
    PolicesRetenues(const PolicesRetenues&) = delete;
    PolicesRetenues& operator=(const PolicesRetenues&) = delete;

    // How many are held.
    std::size_t nombre() const { return polices_.size(); }

private:
    std::vector<Tk_Font_*> polices_;
};

}  // namespace tk
