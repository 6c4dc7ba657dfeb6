#!/bin/bash
# Without a display the program says why on standard error and exits 1.
. "$(dirname "$0")/lib.sh"

statut=0
(cd "$DOSSIER" && env -u DISPLAY "$VORNICELLE_BIN" >"$DOSSIER/out" 2>"$DOSSIER/err") || statut=$?
[ "$statut" -eq 1 ] || echouer "statut $statut"
grep -qi 'display' "$DOSSIER/err" || echouer "raison absente: $(cat "$DOSSIER/err")"
echo "ok: $(cat "$DOSSIER/err")"
