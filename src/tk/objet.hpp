// RAII handle on a Tcl object, and the conversions between real UTF-8 and
// Tcl's internal string form (which writes NUL as C0 80 and characters
// beyond U+FFFF as surrogate pairs).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "look/polices.hpp"

// Tcl's object type, opaque here: only tk/ sees <tcl.h>.
struct Tcl_Obj;

namespace tk {

class Objet {
public:
    Objet() = default;
    // Takes a reference on `o` (which may be a fresh, unreferenced object).
    explicit Objet(Tcl_Obj* o);
    Objet(const Objet& autre) : Objet(autre.p_) {}
    Objet(Objet&& autre) noexcept : p_(autre.p_) { autre.p_ = nullptr; }
    Objet& operator=(Objet autre) noexcept { std::swap(p_, autre.p_); return *this; }
    ~Objet();

    static Objet texte(std::string_view utf8);
    static Objet entier(long valeur);
    static Objet reel(double valeur);

    Tcl_Obj* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

    // The object's string value as real UTF-8.
    std::string utf8() const;
    // The object read as Tcl reads an integer, a real or a list; nothing
    // when it is not one.
    std::optional<long> en_entier() const;
    std::optional<double> en_reel() const;
    std::optional<std::vector<Objet>> en_liste() const;

private:
    Tcl_Obj* p_ = nullptr;
};

// Tcl internal form <-> UTF-8.
std::string vers_utf8(const char* interne, std::ptrdiff_t longueur = -1);
std::string depuis_utf8(std::string_view utf8);

}  // namespace tk

namespace tk {
// A Tcl list of words, e.g. a font description {"DejaVu Sans" 16 italic}.
Objet liste(std::initializer_list<std::string_view> mots);
// A Tcl list of objects, which may be lists themselves.
Objet liste_objets(const std::vector<Objet>& elements);
// The font description for family `famille` at `taille` points.
Objet police(std::string_view famille, int taille, std::string_view style = {});
// The font description of one of the window's named fonts.
inline Objet police(const look::Police& p) { return police(p.famille, p.taille, p.style); }
}  // namespace tk
