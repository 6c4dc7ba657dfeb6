#!/bin/bash
# The real program, driven by real pointer clicks on its keypad and real key
# presses (xdotool): 7 + 5 = shows 12 with four clicks played, a division by
# zero shows the error text with the error sound, and the keyboard mapping
# appends, deletes, calculates and resets. A long text keeps its end in
# sight. With the focus in the display, each key acts once, at the cursor,
# a focus ring shows, and a paste replaces the selection.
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
    # Each player writes its line before it ends: once none that the window
    # started (itself or through its sound helper) is running, no extra line
    # can still come.
    local parents
    for _ in $(seq 1 100); do
        parents=$APP_PID$(pgrep -P "$APP_PID" | sed 's/^/,/' | tr -d '\n')
        pgrep -x play -P "$parents" >/dev/null || break
        sleep 0.1
    done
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
# Real key presses go to the window that has the focus; the mapping is
# checked with the focus out of the display (it starts in it, where each
# key types once, as checked further down).
xdotool windowfocus --sync "$FENETRE"
tk 'focus .' >/dev/null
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

# The ring round the field, one pixel wide, as the screen shows it.
couleur_anneau() {
    local x y
    x=$(tk 'winfo rootx .ecran')
    y=$(tk 'expr {[winfo rooty .ecran] + [winfo height .ecran] / 2}')
    import -window root -crop "1x1+$x+$y" -depth 8 txt:- | grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1
}
vue_ecran() { tk '.ecran xview'; }

# 40 keypad digits: the text overflows and its end stays at the right edge.
quarante=() attendu=
for i in $(seq 1 40); do quarante+=("KP_$((i % 10))"); attendu+=$((i % 10)); done
touches Escape "${quarante[@]}"
ecran_vaut "$attendu" "40 chiffres du pavé"
vue=$(vue_ecran)
[ "${vue#* }" = 1.0 ] && [ "${vue% *}" != 0.0 ] || echouer "40 chiffres: vue « $vue », la fin n'est pas au bord droit"
echo "ok: après 40 chiffres du pavé, la vue montre la fin ($vue)"
touches Escape
[ "$(tk focus)" = . ] || echouer "focus sur « $(tk focus) » avant le clic dans l'écran"
anneau=$(couleur_anneau)
[ "$anneau" = "#D9D9D9" ] || echouer "anneau sans le focus: $anneau"

# Into the display: a double click on its "0" gives it the focus and selects it.
double_clic_zero() {
    local x y
    x=$(tk 'expr {[winfo rootx .ecran] + [lindex [.ecran bbox 0] 0] + [lindex [.ecran bbox 0] 2] / 2}')
    y=$(tk 'expr {[winfo rooty .ecran] + [winfo height .ecran] / 2}')
    xdotool mousemove --sync "$x" "$y" click --repeat 2 --delay 80 1
    attendre_idle
    [ "$(tk focus)" = .ecran ] || echouer "le double clic ne donne pas le focus à l'écran"
    [ "$(tk '.ecran selection present')" = 1 ] || echouer "le double clic ne choisit pas le 0"
}
double_clic_zero
anneau=$(couleur_anneau)
[ "$anneau" = "#FFFF00" ] || echouer "anneau avec le focus: $anneau"
echo "ok: anneau de focus $anneau dans l'écran, #D9D9D9 hors de lui"

touches 7 minus 5
ecran_vaut "7-5" "7 - 5 tapés dans l'écran"
touches Return
ecran_vaut 2 "7 - 5 Entrée dans l'écran"
touches BackSpace 1 2 End KP_3
ecran_vaut 123 "12 puis 3 du pavé dans l'écran"
touches BackSpace
ecran_vaut 12 "Retour arrière dans l'écran"
touches Left BackSpace
ecran_vaut 2 "Retour arrière au milieu"
touches End KP_Multiply KP_4 period 5 KP_Enter
ecran_vaut 9.0 "* 4 . 5 Entrée du pavé dans l'écran"
journal_vaut 14 3
echo "ok: dans l'écran, chaque touche agit une fois, au curseur"

# A paste (Ctrl+V) over the selected "0", from another program's clipboard.
cat >"$DOSSIER/presse_papiers.tcl" <<'FIN'
wm withdraw .
clipboard clear
clipboard append 12
FIN
wish "$DOSSIER/presse_papiers.tcl" &
PRESSE=$!
trap 'kill $PRESSE 2>/dev/null; nettoyer' EXIT
touches Escape
ecran_vaut 0 "Échap dans l'écran"
for _ in $(seq 1 50); do
    [ "$(tk 'clipboard get')" = 12 ] && break
    sleep 0.1
done
double_clic_zero
touches ctrl+v
attendre_boucle
ecran_vaut 12 "coller 12 sur le 0 choisi"
echo "ok: coller remplace le texte choisi"

# Tab takes the focus out of the field: the keypad appends at the end again.
touches Home Tab KP_5
[ "$(tk focus)" != .ecran ] || echouer "Tab laisse le focus dans l'écran"
ecran_vaut 125 "Tab puis 5 du pavé"
echo "ok: Tab sort de l'écran, le pavé ajoute de nouveau à la fin"

fermer_app || echouer "statut de sortie $?"
[ ! -s "$DOSSIER/stderr.txt" ] || echouer "stderr: $(cat "$DOSSIER/stderr.txt")"
echo "ok: fermé, statut 0"
