#!/bin/bash
# The three faults that characters beyond U+FFFF caused in the display
# field, replayed with real keys (xdotool) and a real clipboard (xclip):
# each leaves a correct field and a running program. Such a character is
# refused with the error sound.
. "$(dirname "$0")/lib.sh"

touches() { xdotool key --delay 30 "$@"; attendre_idle; }
taper() { xdotool type --delay 30 -- "$1"; attendre_idle; }
ecran_vaut() { [ "$(texte_ecran)" = "$1" ] || echouer "$2: écran « $(texte_ecran) » au lieu de « $1 »"; }
# clic_ecran INDEX: a click on the left half of the character INDEX, or
# right of the last one for the length.
clic_ecran() {
    local n x y
    n=$(tk '.ecran index end')
    if [ "$1" -lt "$n" ]; then
        x=$(tk "expr {[winfo rootx .ecran] + [lindex [.ecran bbox $1] 0] + 1}")
    else
        x=$(tk "expr {[winfo rootx .ecran] + [lindex [.ecran bbox end] 0] + [lindex [.ecran bbox end] 2] - 1}")
    fi
    y=$(tk 'expr {[winfo rooty .ecran] + [winfo height .ecran] / 2}')
    xdotool mousemove "$x" "$y" click 1
    attendre_idle
    [ "$(tk '.ecran index insert')" = "$1" ] || echouer "le clic place le curseur en $(tk '.ecran index insert'), pas en $1"
}
erreurs() { lignes_journal | grep -cxF "$DOSSIER/vornicelle.wav trim 0.1 0.1"; }
# Waits for the error sounds, up to 30 s: the players start through the
# sound helper, late on a loaded machine.
attendre_erreurs() {
    for _ in $(seq 1 300); do
        [ "$(erreurs)" -ge "$1" ] && break
        sleep 0.1
    done
    [ "$(erreurs)" -eq "$1" ] || echouer "$(erreurs) sons d'erreur au lieu de $1"
}

# The two characters typed get a key of their own (one shifted), so that
# xdotool does not remap a key while the program may still read the last one.
libre=$(xmodmap -pke | sed -n 's/^keycode *\([0-9]*\) = *$/\1/p' | head -n 1)
xmodmap -e "keycode $libre = U1F600 U1D7D3"
demarrer_app
clic_ecran 1

# 1. Typed: the emoji is refused, "5" replaced the lone 0.
taper '5😀'
ecran_vaut 5 "5😀 tapés"
touches BackSpace
ecran_vaut "" "5😀 tapés, Retour arrière"
touches Escape
ecran_vaut 0 "5😀 tapés, Retour arrière, Échap"
attendre_erreurs 1
echo "ok: 5😀 tapé, Retour arrière, Échap: 5, vide, 0"

# 2. Pasted: refused whole, the field stays as it was.
printf '5😀' | xclip -selection clipboard >/dev/null 2>&1
touches ctrl+v
attendre_boucle
ecran_vaut 0 "5😀 collés"
touches BackSpace
ecran_vaut "" "5😀 collés, Retour arrière"
attendre_erreurs 2
echo "ok: 5😀 collé est refusé entier"

# A mathematical digit is refused too, though the number reader reads it.
touches Escape
taper '1+𝟓'
ecran_vaut "1+" "1+𝟓 tapés"
touches Return
ecran_vaut "E : Division par 0" "1+ calculé"
attendre_erreurs 4
echo "ok: le chiffre 𝟓 (U+1D7D3) est refusé"

# 3. Many times over, then a large result and a keypad click.
touches Escape
for _ in $(seq 1 15); do
    taper '5😀'
    touches BackSpace Escape
done
ecran_vaut 0 "15 fois 5😀, Retour arrière, Échap"
taper '3**630929'
touches Return
[ "$(tk 'string length [.ecran get]')" = 301030 ] || echouer "3**630929 ne donne pas 301 030 chiffres"
[ "$(tk 'string range [.ecran get] 0 9')" = 4326323811 ] || echouer "3**630929 mal écrit"
cliquer 8 0
[ "$(tk 'string range [.ecran get] end-2 end')" = 837 ] || echouer "le 7 du pavé ne s'ajoute pas"
kill -0 "$APP_PID" || echouer "le programme s'est arrêté"
echo "ok: 15 fois 5😀, puis 3**630929 et un clic: le programme tourne"

fermer_app || echouer "statut de sortie $?"
[ ! -s "$DOSSIER/stderr.txt" ] || echouer "stderr: $(cat "$DOSSIER/stderr.txt")"
echo "ok: fermé, statut 0"
