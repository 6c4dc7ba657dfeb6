/*
 * Wraps Tcl objects in reference-counted handles and converts text between real UTF-8 and Tcl's
 * internal form through one utf-8 encoding, loaded once. Builders make integer, real, text and
 * list objects; readers give back the string, a number or the list elements, and nothing when Tcl
 * cannot read the value as one. Text goes in through depuis_utf8 and comes out through vers_utf8.
 */
#include "tk/objet.hpp"

#include "tk/tcl_versions.hpp"

namespace tk {
namespace {

Tcl_Encoding encodage_utf8() {
    // Loaded once and kept for the life of the process, as Tcl keeps its
    // own system encoding.
    static Tcl_Encoding enc = Tcl_GetEncoding(nullptr, "utf-8");
    return enc;
}

// Frees the Tcl_DString on every exit, so a conversion whose str() throws leaks nothing.
struct DString {
    Tcl_DString ds;
    DString() { Tcl_DStringInit(&ds); }
    ~DString() { Tcl_DStringFree(&ds); }
    DString(const DString&) = delete;
    DString& operator=(const DString&) = delete;
    std::string str() { return std::string(Tcl_DStringValue(&ds), static_cast<size_t>(Tcl_DStringLength(&ds))); }
};

}  // namespace

// Tcl_New*Obj returns objects with a zero count; this increment makes the handle an owner, and the
// destructor's decrement frees the object when it held the last reference.
Objet::Objet(Tcl_Obj* o) : p_(o) {
    if (p_) Tcl_IncrRefCount(p_);
}

Objet::~Objet() {
    if (p_) Tcl_DecrRefCount(p_);
}

Objet Objet::entier(long valeur) { return Objet(Tcl_NewLongObj(valeur)); }
Objet Objet::reel(double valeur) { return Objet(Tcl_NewDoubleObj(valeur)); }

std::string vers_utf8(const char* interne, std::ptrdiff_t longueur) {
    DString ds;
    // A length of -1, the default, lets Tcl read up to the first NUL byte.
    Tcl_UtfToExternalDString(encodage_utf8(), interne, static_cast<Tcl_Size>(longueur), &ds.ds);
    return ds.str();
}

std::string depuis_utf8(std::string_view utf8) {
    DString ds;
    Tcl_ExternalToUtfDString(encodage_utf8(), utf8.data(), static_cast<Tcl_Size>(utf8.size()), &ds.ds);
    return ds.str();
}

Objet Objet::texte(std::string_view utf8) {
    std::string interne = depuis_utf8(utf8);
    return Objet(Tcl_NewStringObj(interne.data(), static_cast<Tcl_Size>(interne.size())));
}

std::string Objet::utf8() const {
    if (!p_) return {};
    Tcl_Size n = 0;
    const char* s = Tcl_GetStringFromObj(p_, &n);
    return vers_utf8(s, n);
}

std::optional<long> Objet::en_entier() const {
    long v = 0;
    // A null interpreter leaves no error message in any result; a failed read shows only as
    // nothing.
    if (!p_ || Tcl_GetLongFromObj(nullptr, p_, &v) != TCL_OK) return std::nullopt;
    return v;
}

std::optional<double> Objet::en_reel() const {
    double v = 0;
    if (!p_ || Tcl_GetDoubleFromObj(nullptr, p_, &v) != TCL_OK) return std::nullopt;
    return v;
}

std::optional<std::vector<Objet>> Objet::en_liste() const {
    Tcl_Size n = 0;
    Tcl_Obj** elements = nullptr;
    if (!p_ || Tcl_ListObjGetElements(nullptr, p_, &n, &elements) != TCL_OK) return std::nullopt;
    // Each element gets its own reference, so the vector keeps its objects even if the list object
    // is later changed or freed.
    return std::vector<Objet>(elements, elements + n);
}

}  // namespace tk

namespace tk {

Objet liste(std::initializer_list<std::string_view> mots) {
    Objet l(Tcl_NewListObj(0, nullptr));
    // Each word goes through texte, so it enters in Tcl's internal form; the list takes its own
    // reference on each element, and the temporary handle then drops its own.
    for (auto m : mots) Tcl_ListObjAppendElement(nullptr, l.get(), Objet::texte(m).get());
    return l;
}

Objet liste_objets(const std::vector<Objet>& elements) {
    Objet l(Tcl_NewListObj(0, nullptr));
    for (const Objet& e : elements) Tcl_ListObjAppendElement(nullptr, l.get(), e.get());
    return l;
}

Objet police(std::string_view famille, int taille, std::string_view style) {
    Objet l(Tcl_NewListObj(0, nullptr));
    Tcl_ListObjAppendElement(nullptr, l.get(), Objet::texte(famille).get());
    Tcl_ListObjAppendElement(nullptr, l.get(), Tcl_NewIntObj(taille));
    // An empty style adds no third word: {family size} rather than {family size {}}.
    if (!style.empty()) Tcl_ListObjAppendElement(nullptr, l.get(), Objet::texte(style).get());
    return l;
}

}  // namespace tk
