// The window's colours, by name. Whoever builds a control takes its colours
// from here, so that one colour has one name and one place.
#pragma once

namespace look {

// The window, its frames and labels.
inline constexpr const char* FOND = "#111111";
inline constexpr const char* TEXTE_DATE = "#CCCCCC";
inline constexpr const char* TEXTE_LIEN = "#fff";
// The text on every button.
inline constexpr const char* TEXTE_BOUTON = "white";

// The display field, and its look while it gives an alert.
inline constexpr const char* ECRAN_FOND = "#DFFFE1";
inline constexpr const char* ECRAN_TEXTE = "black";
inline constexpr const char* ALERTE_FOND = "#FF4444";
inline constexpr const char* ALERTE_TEXTE = "white";

// Gradient buttons: bottom colour, then top colour.
inline constexpr const char* CHIFFRE_BAS = "#222222";
inline constexpr const char* CHIFFRE_HAUT = "#666666";
inline constexpr const char* OPERATEUR_BAS = "#3A2209";
inline constexpr const char* OPERATEUR_HAUT = "#8C7A5B";
inline constexpr const char* EGAL = "#007700";  // both ends: a flat face
inline constexpr const char* BLEU_BAS = "#2F4F6B";
inline constexpr const char* BLEU_HAUT = "#6FA2D9";
inline constexpr const char* OCRE_BAS = "#6F6A20";
inline constexpr const char* OCRE_HAUT = "#CFC55A";
inline constexpr const char* ROUGE_BAS = "#661111";
inline constexpr const char* ROUGE_HAUT = "#CC3333";
inline constexpr const char* CORAIL_HAUT = "#FF7F50";

// The chronometer's and the timer's buttons: a flat face of ochre. The
// alarm's button is the same while the alarm is off, and the alert's red
// while it is set.
inline constexpr const char* TEMPS = OCRE_BAS;
inline constexpr const char* REVEIL_INACTIF = OCRE_BAS;
inline constexpr const char* REVEIL_ACTIF = ALERTE_FOND;

// Tooltips.
inline constexpr const char* INFOBULLE_FOND = "Yellow";
inline constexpr const char* INFOBULLE_TEXTE = "#111";

// The mark of the keyboard focus. Yellow on the window's #111111 has a
// contrast of about 17.6:1, above the 13.4:1 of the light grey ring that the
// display field shows without the focus, so the focused control is the one
// that stands out.
inline constexpr const char* FOCUS = "#FFFF00";
// A gradient button's second, inner line of the ring: the yellow alone
// barely shows on a light face (π's top, the blue keys'), the dark line
// does, and the yellow shows where the face is dark.
inline constexpr const char* FOCUS_INTERIEUR = "#000000";

}  // namespace look
