#!/bin/bash
# The real program starts, shows its window with "0", and ends with status 0
# at a real WM_DELETE_WINDOW.
. "$(dirname "$0")/lib.sh"

demarrer_app
[ "$(texte_ecran)" = "0" ] || echouer "écran: $(texte_ecran)"
[ "$(tk 'wm title .')" = "Vornicelle 26.2" ] || echouer "titre"
grep -q '^Erreur icône : ' "$DOSSIER/stdout.txt" || echouer "ligne d'icône absente"
fermer_app; statut=$?
[ "$statut" -eq 0 ] || echouer "statut de sortie $statut"
[ ! -s "$DOSSIER/stderr.txt" ] || echouer "stderr: $(cat "$DOSSIER/stderr.txt")"
echo "ok: fenêtre affichée et fermée, statut 0"
