#!/bin/bash
# Edits in the display field by real keys, clicks and pastes, each checked
# against a model of what the user did (saisie.tcl): every editing key next
# to a character beyond U+FFFF, then a few hundred seeded random edits, a
# large result and one more key. GRAINE picks another seed.
. "$(dirname "$0")/lib.sh"

demarrer_app
export DOSSIER
graine=${GRAINE:-18}
echo "graine $graine"
wish "$(dirname "$0")/saisie.tcl" "$graine" 300 || echouer "modèle et écran diffèrent (graine $graine)"
kill -0 "$APP_PID" || echouer "le programme s'est arrêté"
fermer_app || echouer "statut de sortie $?"
[ ! -s "$DOSSIER/stderr.txt" ] || echouer "stderr: $(cat "$DOSSIER/stderr.txt")"
echo "ok: fermé, statut 0"
