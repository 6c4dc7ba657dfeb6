#!/bin/bash
# Typing into the start-up "0" replaces it, as the keypad's keys do: 7+5
# typed with the cursor on either side of it, then Return, shows 12.
. "$(dirname "$0")/lib.sh"

# clic_zero SIDE: a click just inside the left or the right edge of the "0".
clic_zero() {
    local x y
    x=$(tk "expr {[winfo rootx .ecran] + [lindex [.ecran bbox 0] 0] + ($1 ? [lindex [.ecran bbox 0] 2] - 1 : 1)}")
    y=$(tk 'expr {[winfo rooty .ecran] + [winfo height .ecran] / 2}')
    xdotool mousemove "$x" "$y" click 1
    attendre_idle
    [ "$(tk '.ecran index insert')" = "$1" ] || echouer "curseur en $(tk '.ecran index insert') au lieu de $1"
}

demarrer_app
for cote in 0 1; do
    [ "$(texte_ecran)" = 0 ] || echouer "l'écran ne montre pas 0"
    clic_zero $cote
    xdotool type --delay 30 '7+5'
    xdotool key Return
    attendre_idle
    [ "$(texte_ecran)" = 12 ] || echouer "7+5 tapé, curseur en $cote: « $(texte_ecran) »"
    echo "ok: 7+5 tapé sur le 0, curseur en $cote, Entrée: 12"
    xdotool key Escape
    attendre_idle
done
fermer_app || echouer "statut de sortie $?"
echo "ok: fermé, statut 0"
