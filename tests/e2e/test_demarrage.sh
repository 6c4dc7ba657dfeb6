#!/bin/bash
# The real program starts, shows its window with "0", and ends with status 0
# at a real WM_DELETE_WINDOW. Without ~/vornicelle/vornicelle.png, it says so
# and its window has the installed icon all the same; the window tells the
# desktop its process number and machine, and no startup id (none was given).
. "$(dirname "$0")/lib.sh"

demarrer_app
[ "$(texte_ecran)" = "0" ] || echouer "écran: $(texte_ecran)"
[ "$(tk 'wm title .')" = "Vornicelle 26.2" ] || echouer "titre"
grep -q '^Erreur icône : ' "$DOSSIER/stdout.txt" || echouer "ligne d'icône absente"
[ "$(wc -l <"$DOSSIER/stdout.txt")" = 1 ] || echouer "stdout: $(cat "$DOSSIER/stdout.txt")"
# _NET_WM_ICON: width, height, then one ARGB value per pixel.
xprop -id "$FENETRE" -notype 32c _NET_WM_ICON | grep -q '^_NET_WM_ICON = 48, 48, ' ||
    echouer "_NET_WM_ICON : $(xprop -id "$FENETRE" _NET_WM_ICON | head -c 200)"
[ "$(xprop -id "$FENETRE" -notype _NET_WM_PID)" = "_NET_WM_PID = $APP_PID" ] ||
    echouer "$(xprop -id "$FENETRE" _NET_WM_PID), pid $APP_PID"
[ "$(xprop -id "$FENETRE" -notype WM_CLIENT_MACHINE)" = "WM_CLIENT_MACHINE = \"$(uname -n)\"" ] ||
    echouer "$(xprop -id "$FENETRE" WM_CLIENT_MACHINE), machine $(uname -n)"
xprop -id "$FENETRE" _NET_STARTUP_ID | grep -Eq 'not found|no such atom' || echouer "$(xprop -id "$FENETRE" _NET_STARTUP_ID)"
fermer_app; statut=$?
[ "$statut" -eq 0 ] || echouer "statut de sortie $statut"
[ ! -s "$DOSSIER/stderr.txt" ] || echouer "stderr: $(cat "$DOSSIER/stderr.txt")"
echo "ok: fenêtre affichée (icône installée, _NET_WM_PID, WM_CLIENT_MACHINE) et fermée, statut 0"
