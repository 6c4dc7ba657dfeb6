#!/bin/bash
# The alarm clock in the real program. A stored alarm is armed at start-up;
# real clicks on its button disarm it and arm it again from the field, which
# hands the job to the fake `at`; the close request then asks Tk's question
# in French, answered "Non" (the program goes on) and then "Oui" (it ends).
# Finally a stored alarm for the current minute rings during start-up and
# leaves its alert text alone in the field.
. "$(dirname "$0")/lib.sh"

# Under the leak checker, its list of suppressed (library) leaks is not the
# program's output; a real leak still shows, and changes the exit status.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"

ETAT="$DOSSIER/vornicelle_reveil.txt"
BOITE=.__tk__messagebox

deux() { printf '%02d' "$1"; }
# vrai SCRIPT: the Tcl expression SCRIPT holds in the program. Texts with
# accents are compared inside Tcl, written with \u escapes, so that nothing
# depends on the encoding of the probe's pipes.
vrai() { [ "$(tk "expr {$1}")" = 1 ]; }
etiquette_reveil() { tk 'set b [grid slaves . -row 7 -column 2]; $b itemcget [lindex [$b find all] end] -text'; }
couleur_reveil() { tk 'set b [grid slaves . -row 7 -column 2]; $b itemcget [lindex [$b find all] 0] -fill'; }
# cliquer_fenetre W: a real click in the middle of window W.
cliquer_fenetre() {
    local x y
    x=$(tk "expr {[winfo rootx $1] + [winfo width $1] / 2}")
    y=$(tk "expr {[winfo rooty $1] + [winfo height $1] / 2}")
    xdotool mousemove --sync "$x" "$y" click 1
}
# attendre_boite: the close question is showing.
attendre_boite() {
    for _ in $(seq 1 50); do
        [ "$(tk "winfo ismapped $BOITE.no" 2>/dev/null)" = 1 ] && return 0
        sleep 0.1
    done
    echouer "la question de fermeture n'apparaît pas"
}

# Where the job looks for alarme.wav: the working directory, unless the
# program finds its installed data folder.
donnees="$(cd "$(dirname "$VORNICELLE_BIN")/../share/vornicelle" 2>/dev/null && pwd -P)"
[ -n "$donnees" ] && [ -f "$donnees/vornicelle.wav" ] || donnees="$(cd "$DOSSIER" && pwd -P)"

# 1. Stored armed, two hours from now so that it cannot ring meanwhile.
h=$(( (10#$(date +%H) + 2) % 24 ))
m=$(( 10#$(date +%M) ))
hhmm="$(deux $h):$(deux $m)"
printf '1,%d,%d' "$h" "$m" >"$ETAT"
demarrer_app
vrai "[wm title .] eq \"R\\u00e9veil \\u00e0 $hhmm\"" || echouer "titre armé: $(tk 'wm title .')"
[ "$(etiquette_reveil)" = "$(deux $h).$(deux $m)" ] || echouer "étiquette: $(etiquette_reveil)"
[ "$(couleur_reveil)" = "#ff4444" ] || echouer "couleur armée: $(couleur_reveil)"
[ "$(texte_ecran)" = "0" ] || echouer "écran: $(texte_ecran)"
[ ! -s "$VORNICELLE_TEST_LOG" ] || echouer "le chargement a lancé: $(lignes_journal)"

# 2. A click disarms; the field is left alone.
cliquer 7 2
[ "$(tk 'wm title .')" = "Vornicelle 26.2" ] || echouer "titre désarmé: $(tk 'wm title .')"
[ "$(couleur_reveil)" = "#6f6a20" ] || echouer "couleur désarmée: $(couleur_reveil)"
[ "$(cat "$ETAT")" = "0,$h,$m" ] || echouer "fichier désarmé: $(cat "$ETAT")"
# The disarming looks for the alarm's jobs (the fake queue holds none).
for _ in $(seq 1 50); do [ "$(lignes_journal)" = atq ] && break; sleep 0.1; done
[ "$(lignes_journal)" = atq ] || echouer "retrait: $(lignes_journal)"
rm -f "$VORNICELLE_TEST_LOG"

# 3. A time typed in the field, then a click: armed, one job for `at`.
tk ".ecran delete 0 end; .ecran insert 0 {$h.$m}" >/dev/null
cliquer 7 2
vrai "[wm title .] eq \"R\\u00e9veil \\u00e0 $hhmm\"" || echouer "titre réarmé: $(tk 'wm title .')"
[ "$(cat "$ETAT")" = "1,$h,$m" ] || echouer "fichier armé: $(cat "$ETAT")"
attendu="at $hhmm
aplay '$donnees/alarme.wav'"
for _ in $(seq 1 50); do [ "$(lignes_journal)" = "$attendu" ] && break; sleep 0.1; done
[ "$(lignes_journal)" = "$attendu" ] || echouer "job: $(lignes_journal)"
[ "$(texte_ecran)" = "$h.$m" ] || echouer "écran après armement: $(texte_ecran)"

# 4. Close request while armed: Tk's question, in French; "Non" goes on.
"$FERMER" "$FENETRE" || echouer "requête de fermeture non envoyée"
attendre_boite
vrai "[wm title $BOITE] eq \"R\\u00e9veil actif\"" || echouer "titre de la question"
vrai "[$BOITE.msg cget -text] eq \"Le r\\u00e9veil est r\\u00e9gl\\u00e9 pour $hhmm.\\n    Voulez-vous quitter ?\"" ||
    echouer "message: $(tk "$BOITE.msg cget -text")"
[ "$(tk "$BOITE.yes cget -text")" = "Oui" ] || echouer "bouton oui: $(tk "$BOITE.yes cget -text")"
[ "$(tk "$BOITE.no cget -text")" = "Non" ] || echouer "bouton non: $(tk "$BOITE.no cget -text")"
cliquer_fenetre "$BOITE.no"
# Until a check of the alarm (one a second) has run since.
attendre_minuteries 1100; barriere=$?
kill -0 "$APP_PID" 2>/dev/null || echouer "le programme a quitté après Non"
[ "$barriere" -eq 0 ] || echouer "la boucle du programme ne revient pas après Non"
[ "$(tk "winfo exists $BOITE")" = 0 ] || echouer "la question est restée"
vrai "[wm title .] eq \"R\\u00e9veil \\u00e0 $hhmm\"" || echouer "titre après Non: $(tk 'wm title .')"

# 5. Again, "Oui": the program ends normally; nothing is saved at exit.
"$FERMER" "$FENETRE" || echouer "requête de fermeture non envoyée"
attendre_boite
cliquer_fenetre "$BOITE.yes"
for _ in $(seq 1 100); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$APP_PID" 2>/dev/null && echouer "le programme n'a pas quitté après Oui"
wait "$APP_PID"; statut=$?
APP_PID=
[ "$statut" -eq 0 ] || echouer "statut de sortie $statut"
[ "$(cat "$ETAT")" = "1,$h,$m" ] || echouer "fichier à la sortie: $(cat "$ETAT")"
! grep -q 'Erreur alarme' "$DOSSIER/stdout.txt" || echouer "stdout: $(cat "$DOSSIER/stdout.txt")"
[ ! -s "$DOSSIER/stderr.txt" ] || echouer "stderr: $(cat "$DOSSIER/stderr.txt")"

# 6. Stored armed for the current minute: it rings during start-up, and the
# field holds the alert text alone, in the alert look.
[ "$((10#$(date +%S)))" -lt 50 ] || sleep $((61 - 10#$(date +%S)))
h=$(( 10#$(date +%H) ))
m=$(( 10#$(date +%M) ))
printf '1,%d,%d' "$h" "$m" >"$ETAT"
rm -f "$VORNICELLE_TEST_LOG"
demarrer_app
vrai "[.ecran get] eq \"\\u23f0 $(deux $h):$(deux $m)\"" || echouer "écran après sonnerie: $(texte_ecran)"
[ "$(tk '.ecran cget -bg')" = "#FF4444" ] || echouer "fond: $(tk '.ecran cget -bg')"
[ "$(tk '.ecran cget -fg')" = "white" ] || echouer "texte: $(tk '.ecran cget -fg')"
[ "$(tk '.ecran cget -justify')" = "center" ] || echouer "justification: $(tk '.ecran cget -justify')"
[ "$(tk 'wm title .')" = "Vornicelle 26.2" ] || echouer "titre après sonnerie: $(tk 'wm title .')"
[ "$(cat "$ETAT")" = "0,$h,$m" ] || echouer "fichier après sonnerie: $(cat "$ETAT")"
for _ in $(seq 1 50); do [ -s "$VORNICELLE_TEST_LOG" ] && break; sleep 0.1; done
[ "$(lignes_journal)" = "$donnees/vornicelle.wav trim 0.3 0.8" ] || echouer "son: $(lignes_journal)"
fermer_app; statut=$?
[ "$statut" -eq 0 ] || echouer "statut de sortie $statut"
echo "ok: réveil chargé, désarmé, réarmé (job '$hhmm' pour at), question Oui/Non, sonnerie au démarrage seule dans l'écran"
