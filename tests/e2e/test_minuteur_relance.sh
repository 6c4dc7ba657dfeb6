#!/bin/bash
# The countdown's own reading is no duration (real keys and clicks): a 3 s
# countdown paused with less than a second left holds nothing and leaves
# "⏳ 00.00" in the field; the next press starts the stored 3 s again,
# which end with the alarm sound, and minuteur.cfg still holds 3.
. "$(dirname "$0")/lib.sh"

CFG="$HOME/.config/vornicelle/minuteur.cfg"
alarmes() { lignes_journal | grep -c ' trim 0\.3 '; }
attendre_texte() {
    for _ in $(seq 1 $(($2 * 20))); do
        [ "$(texte_ecran)" = "$1" ] && return 0
        sleep 0.05
    done
    return 1
}

demarrer_app
# Real key presses go to the window that has the focus.
xdotool windowfocus --sync "$FENETRE"
cliquer 11 0  # "0": the field holds a lone "0", the next key replaces it
# The countdown button's centre; it is rebuilt in the same cell at every
# new start.
w=$(tk "grid slaves . -row 7 -column 1")
x=$(tk "expr {[winfo rootx $w] + [winfo width $w] / 2}")
y=$(tk "expr {[winfo rooty $w] + [winfo height $w] / 2}")

# The pause must fall in the last second: on a busy machine the end may come
# first, then the whole round is tried again.
for essai in 1 2 3 4 5; do
    xdotool mousemove --sync "$x" "$y"
    xdotool key KP_3
    attendre_idle
    [ "$(texte_ecran)" = 3 ] || echouer "3 tapé: « $(texte_ecran) »"
    xdotool click 1
    attendre_idle
    [ "$(cat "$CFG" 2>/dev/null)" = 3 ] || echouer "minuteur.cfg après le départ: « $(cat "$CFG" 2>/dev/null) »"
    attendre_texte "⏳ 00.00" 5 || echouer "pas de lecture ⏳ 00.00: « $(texte_ecran) »"
    xdotool click 1
    attendre_idle
    sleep 1.2
    [ "$(texte_ecran)" = "⏳ 00.00" ] && break
    # Ended before the pause: back to "0" for the next round.
    attendre_texte 0 5 || echouer "pas de retour à 0: « $(texte_ecran) »"
    xdotool mousemove 0 0
    cliquer 11 0
done
[ "$(texte_ecran)" = "⏳ 00.00" ] || echouer "pas de pause dans la dernière seconde en $essai essais"
avant=$(alarmes)
echo "ok: en pause sous la seconde (essai $essai), rien ne suit"

xdotool click 1
attendre_idle
lu=$(texte_ecran)
[[ "$lu" =~ ^⏳\ 00\.0[23]$ ]] || echouer "la relance ne lance pas les 3 s gardées: « $lu »"
[ "$(cat "$CFG")" = 3 ] || echouer "minuteur.cfg après la relance: « $(cat "$CFG") »"
attendre_texte "Temps écoulé !" 6 || echouer "le décompte relancé ne finit pas: « $(texte_ecran) »"
for _ in $(seq 1 50); do [ "$(alarmes)" -gt "$avant" ] && break; sleep 0.1; done
[ "$(alarmes)" = $((avant + 1)) ] || echouer "son de fin: $(lignes_journal)"
[ "$(cat "$CFG")" = 3 ] || echouer "minuteur.cfg à la fin: « $(cat "$CFG") »"
echo "ok: la relance sur « ⏳ 00.00 » lance les 3 s gardées ($lu), minuteur.cfg garde 3"

fermer_app || echouer "statut de sortie $?"
echo "ok: fermé, statut 0"
