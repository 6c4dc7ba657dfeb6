/*
 * Narrows the generic handler's events to key presses, button presses and focus changes, runs the
 * action for those, and lets every event go on to Tk.
 */
#include "tk/activite.hpp"

#include <utility>

#include <tk.h>

namespace tk {

Activite::Activite(std::function<void()> action)
    : generique_(
          [action = std::move(action)](XEvent& ev) {
              switch (ev.type) {
              case KeyPress:
              case ButtonPress:
              case FocusIn:
              case FocusOut:
                  action();
                  break;
              default:
                  break;
              }
              return false;  // seen, never taken
          },
          "the input's watch") {}

}  // namespace tk
