/*
 * Replaces a radio button's indicator with two photo images drawn at the window's scale. ombres_tk
 * derives the ring's two shadow colours from the background. pixels_indicateur rasterises ring,
 * interior and optional dot with 8 x 8 supersampling, and image_indicateur turns those rows into a
 * Tk photo. indicateur_a_l_echelle measures the room Tk left beside the label, builds an empty and
 * a chosen image of that size and swaps them in with -indicatoron 0. It leaves the button
 * untouched whenever a measurement fails or an image cannot be created.
 */
#include "widgets/indicateur_radio.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace widgets {
namespace {

constexpr long MAX_INTENSITE = 65535;
// Each pixel is sampled on a grid of ECHANTILLONS x ECHANTILLONS points.
constexpr int ECHANTILLONS = 8;

// The whole result must be a decimal int: "12" gives 12, while "12.5", an empty result or a failed
// call give nothing.
std::optional<int> entier(const tk::Resultat& r) {
    if (!r) return std::nullopt;
    int v = 0;
    const char* fin = r->data() + r->size();
    auto [p, ec] = std::from_chars(r->data(), fin, v);
    if (ec != std::errc() || p != fin) return std::nullopt;
    return v;
}

}  // namespace

Ombres ombres_tk(Rgb16 fond) {
    const long r = fond.r, g = fond.g, b = fond.b;
    // All shades use integer arithmetic on 16-bit channels and truncate: a channel of 40000 gives
    // 24000 in the dark shadow and max(min(56000, 65535), 52767) = 56000 in the light one.
    auto sombre = [&](long v) { return static_cast<unsigned>(60 * v / 100); };
    auto tres_sombre = [&](long v) { return static_cast<unsigned>((MAX_INTENSITE + 3 * v) / 4); };
    auto claire = [&](long v) {
        long plus = std::min(14 * v / 10, MAX_INTENSITE);
        return static_cast<unsigned>(std::max(plus, (MAX_INTENSITE + v) / 2));
    };
    auto moins = [&](long v) { return static_cast<unsigned>(90 * v / 100); };
    Ombres o;
    // On a very dark background the dark shadow is a little lighter than it.
    const double m = static_cast<double>(MAX_INTENSITE);
    const double rd = static_cast<double>(r), gd = static_cast<double>(g), bd = static_cast<double>(b);
    // A weighted sum of squared channels below 5% of the squared maximum picks the lighter
    // formula: black gives 65535 / 4 = 16383 per channel instead of 0.
    if (0.5 * rd * rd + 1.0 * gd * gd + 0.28 * bd * bd < m * 0.05 * m)
        o.sombre = {tres_sombre(r), tres_sombre(g), tres_sombre(b)};
    else
        o.sombre = {sombre(r), sombre(g), sombre(b)};
    // On a very light one the light shadow is a little darker than it.
    if (static_cast<double>(g) > m * 0.95)
        o.claire = {moins(r), moins(g), moins(b)};
    else
        o.claire = {claire(r), claire(g), claire(b)};
    return o;
}

std::vector<std::vector<Rgb16>> pixels_indicateur(int largeur, int hauteur, double s, bool choisi,
                                                  const TeintesIndicateur& t) {
    const double cx = largeur / 2.0, cy = hauteur / 2.0;
    // At s = 1.5 the ring spans radii 6.5 to 7.5 and the dot has radius 3.
    const double exterieur = s * DIAMETRE_ANNEAU_RADIO / 2;
    const double interieur = exterieur - s;  // the ring is 1 pixel wide at 96 dpi
    const double point = s * DIAMETRE_POINT_RADIO / 2;
    // Picks the colour under one sample point by its distance from the centre; in the ring, dx +
    // dy < 0 is the upper left half, since y grows downwards.
    auto teinte = [&](double x, double y) -> const Rgb16& {
        const double dx = x - cx, dy = y - cy;
        const double d = std::hypot(dx, dy);
        if (d > exterieur) return t.fond;
        if (d > interieur) return dx + dy < 0 ? t.ombres.sombre : t.ombres.claire;
        if (choisi && d <= point) return t.point;
        return t.interieur;
    };
    std::vector<std::vector<Rgb16>> lignes(static_cast<size_t>(std::max(hauteur, 0)));
    for (int y = 0; y < hauteur; ++y) {
        auto& ligne = lignes[static_cast<size_t>(y)];
        ligne.reserve(static_cast<size_t>(std::max(largeur, 0)));
        for (int x = 0; x < largeur; ++x) {
            unsigned long r = 0, g = 0, b = 0;
            for (int j = 0; j < ECHANTILLONS; ++j)
                for (int i = 0; i < ECHANTILLONS; ++i) {
                    const Rgb16& c = teinte(x + (i + 0.5) / ECHANTILLONS, y + (j + 0.5) / ECHANTILLONS);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
            // Averages the 64 samples, rounding to nearest by adding half the count first.
            constexpr unsigned long n = ECHANTILLONS * ECHANTILLONS;
            ligne.push_back({static_cast<unsigned>((r + n / 2) / n), static_cast<unsigned>((g + n / 2) / n),
                             static_cast<unsigned>((b + n / 2) / n)});
        }
    }
    return lignes;
}

namespace {

std::string image_indicateur(const tk::Interp& interp, int largeur, int hauteur, double s, bool choisi,
                             const TeintesIndicateur& t) {
    // Returns an empty name when the photo cannot be created; otherwise every pixel is written as
    // "#rrggbb" in one put, rows from the top.
    tk::Resultat image = interp.appeler({"image", "create", "photo", "-width", largeur, "-height", hauteur});
    if (!image) return {};
    std::vector<tk::Objet> lignes;
    for (const auto& ligne : pixels_indicateur(largeur, hauteur, s, choisi, t)) {
        std::vector<tk::Objet> pixels;
        pixels.reserve(ligne.size());
        for (Rgb16 c : ligne) pixels.push_back(tk::Objet::texte(texte_couleur(c)));
        lignes.push_back(tk::liste_objets(pixels));
    }
    interp.faire({*image, "put", tk::liste_objets(lignes)});
    return *image;
}

}  // namespace

void indicateur_a_l_echelle(const tk::Interp& interp, const std::string& chemin, Echelle e) {
    // Tk 9 draws an indicator of its own design, larger and smoothed, at
    // every scale: there ours replaces it at 96 dpi too.
    const bool tk9 = interp.appeler({"package", "vsatisfies", interp.appeler({"package", "provide", "Tk"}).valeur_ou(std::string()), "9-"})
                         .valeur_ou(std::string()) == "1";
    if (e.s == 1.0 && !tk9) return;
    auto option = [&](const char* nom) { return interp.appeler({chemin, "cget", nom}); };
    auto nombre = [&](std::initializer_list<tk::Mot> mots) { return entier(interp.appeler(mots)); };
    std::optional<int> largeur = nombre({"winfo", "reqwidth", chemin});
    std::optional<int> hauteur = nombre({"winfo", "reqheight", chemin});
    std::optional<int> bord = entier(option("-borderwidth"));
    std::optional<int> anneau = entier(option("-highlightthickness"));
    std::optional<int> padx = entier(option("-padx"));
    std::optional<int> pady = entier(option("-pady"));
    tk::Resultat police = option("-font");
    tk::Resultat texte = option("-text");
    // Any measurement or option Tk cannot give leaves Tk's own indicator in place.
    if (!largeur || !hauteur || !bord || !anneau || !padx || !pady || !police || !texte) return;
    std::optional<int> largeur_texte = nombre({"font", "measure", *police, *texte});
    if (!largeur_texte) return;
    // The room Tk keeps for its own indicator at this scale, left of the
    // label; beside an image, the padding also goes between it and the label.
    const int bords = 2 * (*bord + *anneau);
    // For example, reqwidth 100, border 2, highlight 1, padx 1 and a label 60 wide give bords = 6
    // and place = 100 - 6 - 2 - 60 = 32, so the image gets 31.
    const int place = *largeur - bords - 2 * *padx - *largeur_texte;
    const int largeur_image = place - *padx;
    const int hauteur_image = std::min(e.px(COTE_INDICATEUR_RADIO), *hauteur - bords - 2 * *pady);
    // At scale 2 the image must be at least px(12) = 24 wide; a narrower room or no height keeps
    // Tk's indicator.
    if (largeur_image < e.px(COTE_INDICATEUR_RADIO) || hauteur_image <= 0) return;

    TeintesIndicateur t;
    t.fond = couleur_rgb(interp, chemin, tk::texte(option("-background")));
    t.interieur = couleur_rgb(interp, chemin, tk::texte(option("-selectcolor")));
    t.point = couleur_rgb(interp, chemin, tk::texte(option("-foreground")));
    t.ombres = ombres_tk(t.fond);
    const std::string vide = image_indicateur(interp, largeur_image, hauteur_image, e.s, false, t);
    const std::string choisi = image_indicateur(interp, largeur_image, hauteur_image, e.s, true, t);
    if (vide.empty() || choisi.empty()) return;
    // -compound left keeps the label right of the image, and -selectimage shows the dot only while
    // the button is chosen.
    interp.faire({chemin, "configure", "-indicatoron", 0, "-image", vide, "-selectimage", choisi, "-compound",
                  "left"});
}

}  // namespace widgets
