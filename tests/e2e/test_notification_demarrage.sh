#!/bin/bash
# Started by a launcher (DESKTOP_STARTUP_ID set), the program ends the launch:
# its window carries the id in _NET_STARTUP_ID, the "remove" message for it
# reaches a listener on the root window once, after the window shows, and
# no child of the program has the variable: neither the sound players'
# helper, started first, nor the browser opener that the link starts.
. "$(dirname "$0")/lib.sh"
ID=lanceur-4242-essai_TIME1234

"$ECOUTER_DEMARRAGE" 30 >"$DOSSIER/ecoute.txt" &
ECOUTE=$!
for _ in $(seq 1 100); do grep -q '^pret$' "$DOSSIER/ecoute.txt" && break; sleep 0.05; done
grep -q '^pret$' "$DOSSIER/ecoute.txt" || echouer "l'écoute des messages ne démarre pas"

demarrer_app env DESKTOP_STARTUP_ID="$ID"
propriete() { xprop -id "$FENETRE" "$1" | sed 's/^[^=]*= //'; }
[ "$(propriete _NET_STARTUP_ID)" = "\"$ID\"" ] || echouer "_NET_STARTUP_ID : $(xprop -id "$FENETRE" _NET_STARTUP_ID)"
[ "$(propriete _NET_WM_PID)" = "$APP_PID" ] || echouer "_NET_WM_PID : $(xprop -id "$FENETRE" _NET_WM_PID), pid $APP_PID"

for _ in $(seq 1 100); do grep -q '^remove' "$DOSSIER/ecoute.txt" && break; sleep 0.05; done
[ "$(grep -v '^pret$' "$DOSSIER/ecoute.txt")" = "remove: ID=$ID" ] ||
    echouer "messages reçus : $(cat "$DOSSIER/ecoute.txt")"

# The children: the helper (already running) and the link's opener.
for p in /proc/[0-9]*; do
    [ "$(awk '{print $4}' "$p/stat" 2>/dev/null)" = "$APP_PID" ] || continue
    ! tr '\0' '\n' <"$p/environ" | grep -q '^DESKTOP_STARTUP_ID=' ||
        echouer "$(cat "$p/comm") hérite de DESKTOP_STARTUP_ID"
    enfants+=" $(cat "$p/comm")"
done
[ "${enfants:-}" = " vornicelle-son" ] || echouer "enfants : ${enfants:-aucun}"
cliquer 12 0
for _ in $(seq 1 100); do [ -s "$VORNICELLE_TEST_LOG" ] && break; sleep 0.05; done
[ "$(lignes_journal)" = "xdg-open https://vornicelle.example.org/telechargement/" ] ||
    echouer "ouvreur du lien : $(lignes_journal)"

fermer_app; statut=$?
[ "$statut" -eq 0 ] || echouer "statut de sortie $statut"
kill "$ECOUTE" 2>/dev/null
[ "$(grep -c '^remove' "$DOSSIER/ecoute.txt")" = 1 ] || echouer "messages reçus : $(cat "$DOSSIER/ecoute.txt")"
[ ! -s "$DOSSIER/stderr.txt" ] || echouer "stderr: $(cat "$DOSSIER/stderr.txt")"
echo "ok: _NET_STARTUP_ID et _NET_WM_PID posés, « remove: ID=$ID » reçu une fois, DESKTOP_STARTUP_ID gardé des enfants"
