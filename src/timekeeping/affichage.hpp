// What the timekeeping features need of the display field: its whole
// text, writing a new text, and its looks.
#pragma once

#include <string>
#include <string_view>

namespace temps {

class Affichage {
public:
    virtual ~Affichage() = default;
    virtual std::string texte() const = 0;
    // Deletes the whole text and inserts `texte`.
    virtual void remplacer(std::string_view texte) = 0;
    // The timing look: centred, colours unchanged.
    virtual void aspect_chrono() = 0;
    // The alert look: centred, white on red.
    virtual void aspect_alerte() = 0;
    // The normal look: right-justified, black on pale green.
    virtual void aspect_normal() = 0;
};

}  // namespace temps
