#!/bin/bash
# A paste (Ctrl+V, real keys) of a clipboard that Tk cannot receive: about
# 1 MB held by xclip, beyond what the toolkit takes in ("selection property
# too large"). The error sound plays and the field stays as it was; an
# empty clipboard still pastes nothing, silently.
. "$(dirname "$0")/lib.sh"
command -v xclip >/dev/null || { echo "xclip absent (paquet xclip) ; test sauté"; exit 77; }

ERREUR=" trim 0.1 0.1"
erreurs() { lignes_journal | grep -c -- "$ERREUR"; }
touches() { xdotool key --delay 30 "$@"; attendre_idle; }
ecran_vaut() { [ "$(texte_ecran)" = "$1" ] || echouer "$2: écran « $(texte_ecran) » au lieu de « $1 »"; }
# attendre_erreurs N: until N error sounds were played (at most 5 s).
attendre_erreurs() {
    for _ in $(seq 1 50); do
        [ "$(erreurs)" -ge "$1" ] && break
        sleep 0.1
    done
}

demarrer_app
cliquer_ecran
touches End 1 2
ecran_vaut 12 "1 2 tapés dans l'écran"

# An empty clipboard: nothing happens, no sound.
touches ctrl+v
attendre_boucle
ecran_vaut 12 "coller un presse-papiers vide"
[ "$(erreurs)" = 0 ] || echouer "son d'erreur pour un presse-papiers vide: $(lignes_journal)"

# About 1 MB of digits on the clipboard, held by xclip in the foreground.
head -c 1000000 /dev/zero | tr '\0' '7' >"$DOSSIER/grand.txt"
xclip -quiet -selection clipboard -i "$DOSSIER/grand.txt" >/dev/null 2>&1 &
XCLIP=$!
trap 'kill $XCLIP 2>/dev/null; nettoyer' EXIT
for _ in $(seq 1 50); do
    [ "$(tk 'selection get -selection CLIPBOARD -type TARGETS' | wc -w)" -gt 0 ] && break
    sleep 0.1
done
touches ctrl+v
attendre_boucle
attendre_erreurs 1
ecran_vaut 12 "coller 1 Mo"
[ "$(erreurs)" = 1 ] || echouer "sons d'erreur après le collage de 1 Mo: $(erreurs) ($(lignes_journal))"
# The field still takes keys, at the cursor.
touches 3
ecran_vaut 123 "3 tapé après le collage refusé"
echo "ok: un collage de 1 Mo est refusé avec le son d'erreur, l'écran reste « 12 »"

kill $XCLIP 2>/dev/null
fermer_app || echouer "statut de sortie $?"
[ ! -s "$DOSSIER/stderr.txt" ] || echouer "stderr: $(cat "$DOSSIER/stderr.txt")"
echo "ok: fermé, statut 0"
