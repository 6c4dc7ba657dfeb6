#!/bin/bash
# Started from a login without any locale (no LANG, no LC_*: a minimal
# Debian's "su -"), in a home folder whose name has accents, the program
# behaves as under a UTF-8 locale: Tcl reads its icon from that folder,
# letters beyond ASCII come in typed (é, €), composed with a dead key (ê)
# and pasted, and the closing is clean. The tools of the test itself keep
# the test's UTF-8 locale.
. "$(dirname "$0")/lib.sh"

export HOME="$DOSSIER/maison à Noël"
mkdir -p "$HOME/vornicelle"
cp "$(dirname "$0")/fenetre_sans_focus_96dpi.png" "$HOME/vornicelle/vornicelle.png"

touches() { xdotool key --delay 30 "$@"; attendre_idle; }
ecran_vaut() { [ "$(texte_ecran)" = "$1" ] || echouer "$2: écran « $(texte_ecran) » au lieu de « $1 »"; }

# Keys of their own for the letters, so that xdotool remaps nothing while
# the program reads them.
libres=($(xmodmap -pke | sed -n 's/^keycode *\([0-9]*\) = *$/\1/p' | awk '$1 > 8' | head -n 3))
xmodmap -e "keycode ${libres[0]} = eacute" -e "keycode ${libres[1]} = EuroSign" -e "keycode ${libres[2]} = dead_circumflex"

demarrer_app env -u LC_ALL -u LC_CTYPE -u LC_MESSAGES -u LANG -u LANGUAGE
[ "$(tk 'encoding system')" = utf-8 ] || echouer "codage des fichiers de Tcl : $(tk 'encoding system')"
! grep -q '^Erreur icône' "$DOSSIER/stdout.txt" || echouer "$(cat "$DOSSIER/stdout.txt")"
echo "ok: icône lue dans « $HOME »"

# A click at the field's right end, where the typing goes. The keys wait
# until the program has handled it: the focus it takes on the click would
# otherwise reach the input method between the dead key and its letter
# when the program runs slowly, and end the composition.
x=$(tk 'expr {[winfo rootx .ecran] + [winfo width .ecran] - 2}')
y=$(tk 'expr {[winfo rooty .ecran] + [winfo height .ecran] / 2}')
xdotool mousemove --sync "$x" "$y" click 1
attendre_idle
touches BackSpace eacute EuroSign dead_circumflex e
ecran_vaut "é€ê" "é, €, ^ puis e tapés"
echo "ok: é, € et ê (touche morte) tapés"

printf 'à Noël' | xclip -selection clipboard >/dev/null 2>&1
touches ctrl+v
attendre_boucle
ecran_vaut "é€êà Noël" "« à Noël » collé"
echo "ok: « à Noël » collé"

fermer_app || echouer "statut de sortie $?"
[ ! -s "$DOSSIER/stderr.txt" ] || echouer "stderr: $(cat "$DOSSIER/stderr.txt")"
echo "ok: fermé, statut 0"
