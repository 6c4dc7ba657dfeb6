#!/bin/bash
# The keyboard alone, with real key presses (xdotool): typing works from
# the first key, Tab and Shift+Tab visit every control in reading order,
# once per round, and Space presses the focused button as a click does
# (its sound and its action), even a button that its own press rebuilds.
. "$(dirname "$0")/lib.sh"

demarrer_app
xdotool windowfocus --sync "$FENETRE"
attendre_idle
[ "$(tk focus)" = .ecran ] || echouer "focus au démarrage sur « $(tk focus) »"

# On the main keyboard, as a newcomer types it.
xdotool type --delay 50 '7+5'
xdotool key Return
attendre_idle
[ "$(texte_ecran)" = 12 ] || echouer "7+5 puis Entrée donnent « $(texte_ecran) »"
echo "ok: 7+5 et Entrée tapés dès le démarrage donnent 12"

# The controls in reading order: the grid's rows from the top, each from
# the left; the radios stand in row 2, the link label is not visited.
ORDRE=$(tk '
    set l {}
    foreach w [grid slaves .] {
        if {$w in {.label_date .label_info}} continue
        array set g [grid info $w]
        set i 0
        foreach k [expr {[winfo class $w] eq "Frame" ? [pack slaves $w] : [list $w]}] {
            lappend l [list [expr {$g(-row) * 100 + $g(-column) * 10 + $i}] $k]
            incr i
        }
    }
    join [lmap e [lsort -integer -index 0 $l] {lindex $e 1}] " "')
set -- $ORDRE
[ $# = 31 ] || echouer "$# contrôles au lieu de 31 : $ORDRE"
# The keys' labels, for the record: the canvases show their text.
libelle() { tk "if {[winfo class $1] eq {Canvas}} {$1 itemcget [lindex [$1 find all] end] -text} else {$1 cget -text}"; }

# Two rounds forward from the display, then one backward.
for tour in 1 2; do
    for w in "${@:2}" "$1"; do
        xdotool key Tab
        attendre_idle
        [ "$(tk focus)" = "$w" ] || echouer "tour $tour : Tab mène à « $(tk focus) » au lieu de $w ($(libelle "$w"))"
    done
done
echo "ok: Tab visite les $# contrôles dans l'ordre de lecture, deux tours"
inverse=()
for w in "$@"; do inverse=("$w" "${inverse[@]}"); done
for w in "${inverse[@]}"; do
    xdotool key shift+Tab
    attendre_idle
    [ "$(tk focus)" = "$w" ] || echouer "Maj+Tab mène à « $(tk focus) » au lieu de $w"
done
echo "ok: Maj+Tab les visite à rebours"

# Space on keys reached by Tab: "C", then 9, *, 3, = (with their clicks).
aller() {
    local n=0
    until [ "$(tk focus)" = "$1" ]; do
        xdotool key Tab
        attendre_idle
        n=$((n + 1))
        [ $n -le 40 ] || echouer "Tab n'atteint jamais $1"
    done
}
touche() { tk "lindex [grid slaves . -row $1 -column $2] 0"; }
aller "$(touche 5 3)"
xdotool key space
attendre_idle
[ "$(texte_ecran)" = 0 ] || echouer "Espace sur C laisse « $(texte_ecran) »"
avant=$(lignes_journal | wc -l)
for p in "8 2" "9 3" "10 2" "11 2"; do
    aller "$(touche $p)"
    xdotool key space
done
attendre_idle
[ "$(texte_ecran)" = 27 ] || echouer "Espace sur 9, *, 3, = donne « $(texte_ecran) »"
# The click sound (the relay hands it to the player a little later).
clics() { lignes_journal | tail -n +$((avant + 1)) | grep -c 'trim 0.0 0.1$' || true; }
for _ in $(seq 1 50); do [ "$(clics)" -ge 4 ] && break; sleep 0.1; done
clics=$(clics)
[ "$clics" = 4 ] || echouer "$clics sons de clic pour 4 touches pressées par Espace"
echo "ok: Espace presse la touche qui a le focus, avec son clic (C, puis 9*3= donne 27)"

# The countdown's button is rebuilt by its own press: the focus stays on
# the new one, and Tab goes on in reading order.
aller "$(touche 7 1)"
xdotool key space
attendre_idle
nouveau=$(touche 7 1)
[ "$(tk focus)" = "$nouveau" ] || echouer "après Espace sur la minuterie, focus sur « $(tk focus) » au lieu de $nouveau"
xdotool key Tab
attendre_idle
[ "$(tk focus)" = "$(touche 7 2)" ] || echouer "Tab après la minuterie reconstruite mène à « $(tk focus) »"
echo "ok: le bouton de la minuterie reconstruit garde le focus, Tab continue dans l'ordre"

# Escape and Delete still reset, whatever has the focus.
tk '.ecran insert end 42' >/dev/null
xdotool key Escape
attendre_idle
[ "$(texte_ecran)" = 0 ] || echouer "Échap sur un bouton laisse « $(texte_ecran) »"
echo "ok: Échap remet à zéro, le focus sur un bouton"

fermer_app || echouer "statut de sortie $?"
[ ! -s "$DOSSIER/stderr.txt" ] || echouer "stderr: $(cat "$DOSSIER/stderr.txt")"
