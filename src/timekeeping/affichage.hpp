// What the timekeeping features need of the display field: its whole
// text, writing a new text, and its looks.
#pragma once

#include <string>
#include <string_view>

namespace timekeeping {

class Affichage {
public:
    virtual ~Affichage() = default;
    virtual std::string texte() const = 0;
    // Deletes the whole text and inserts `texte`; the look stays.
    virtual void remplacer(std::string_view texte) = 0;
    // The field's looks: a look is nothing but justify, bg and fg.
    enum class Aspect {
        chrono,  // centred, colours unchanged
        alerte,  // centred, white on red
        normal,  // right-justified, black on pale green
    };
    // Sets the look, then replaces the whole text with `texte`: one write,
    // whose end is shown once.
    virtual void ecrire(Aspect aspect, std::string_view texte) = 0;
};

}  // namespace timekeeping
