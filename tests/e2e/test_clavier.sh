#!/bin/bash
# The real program, driven by real pointer clicks on its keypad and real key
# presses (xdotool): 7 + 5 = shows 12 with four clicks played, a division by
# zero shows the error text with the error sound, and the keyboard mapping
# appends, deletes, calculates and resets.
. "$(dirname "$0")/lib.sh"

# The keypad's cells (row column), by key.
declare -A CASE=(
    [7]="8 0" [8]="8 1" [9]="8 2" [/]="8 3"
    [4]="9 0" [5]="9 1" [6]="9 2" [*]="9 3"
    [1]="10 0" [2]="10 1" [3]="10 2" [-]="10 3"
    [0]="11 0" [.]="11 1" [=]="11 2" [+]="11 3"
)
appuyer() { for t in "$@"; do cliquer ${CASE[$t]}; done; }
touches() { xdotool key --delay 30 "$@"; attendre_idle; }
ecran_vaut() { [ "$(texte_ecran)" = "$1" ] || echouer "$2: écran « $(texte_ecran) » au lieu de « $1 »"; }

# journal_vaut N_CLICS N_ERREURS: waits for the players, then checks what they
# were given (players run side by side, so their order is not checked).
journal_vaut() {
    local attendu=$(($1 + $2))
    for _ in $(seq 1 50); do
        [ "$(lignes_journal | wc -l)" -ge "$attendu" ] && break
        sleep 0.1
    done
    sleep 0.2
    local clic="$DOSSIER/vornicelle.wav trim 0.0 0.1" erreur="$DOSSIER/vornicelle.wav trim 0.1 0.1"
    local n_clic n_erreur total
    n_clic=$(lignes_journal | grep -cxF "$clic")
    n_erreur=$(lignes_journal | grep -cxF "$erreur")
    total=$(lignes_journal | wc -l)
    [ "$n_clic" -eq "$1" ] && [ "$n_erreur" -eq "$2" ] && [ "$total" -eq "$attendu" ] ||
        echouer "sons joués:"$'\n'"$(lignes_journal)"$'\n'"attendus: $1 × « $clic », $2 × « $erreur »"
}

demarrer_app
ecran_vaut 0 "démarrage"

appuyer 7 + 5
ecran_vaut "7+5" "7 + 5"
appuyer =
ecran_vaut 12 "7 + 5 ="
journal_vaut 4 0
echo "ok: 7 + 5 = affiche 12, quatre clics"

appuyer / 0 =
ecran_vaut "E : Division par 0" "12 / 0 ="
journal_vaut 7 1
echo "ok: 12 / 0 = affiche l'erreur avec le son d'erreur"

appuyer . 5
ecran_vaut "E : Division par 0.5" "point et 5 après l'erreur"
appuyer =
ecran_vaut "E : Division par 0" "= sur le texte d'erreur"
journal_vaut 10 2
# Real key presses go to the window that has the focus.
xdotool windowfocus --sync "$FENETRE"
touches Escape
ecran_vaut 0 "Escape"
touches KP_7 KP_Multiply KP_6 plus 8 a
ecran_vaut "7*6+" "pavé numérique, plus, 8 et a de la rangée principale"
touches BackSpace KP_Enter
ecran_vaut 42 "BackSpace puis Entrée du pavé"
touches KP_Divide KP_0 Return
ecran_vaut "E : Division par 0" "/ 0 Entrée"
touches Delete
ecran_vaut 0 "Delete"
journal_vaut 12 3
echo "ok: clavier: Escape, chiffres et opérateurs, BackSpace, Entrée, Delete"

fermer_app || echouer "statut de sortie $?"
[ ! -s "$DOSSIER/stderr.txt" ] || echouer "stderr: $(cat "$DOSSIER/stderr.txt")"
echo "ok: fermé, statut 0"
