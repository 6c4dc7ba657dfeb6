#!/bin/bash
# The alarm and the real scheduler, with real clicks: a disarming withdraws
# the job it handed to `at`; arming for the current minute rings and
# withdraws the job at once; closing while armed leaves the job. Then a slow
# `at` does not freeze the window, and one that hangs is stopped and
# reported. The real at/atq/atrm queue and list jobs without atd running;
# wrappers record their calls. Only the jobs made here are removed.
. "$(dirname "$0")/lib.sh"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"

VRAI_AT=$(PATH="${PATH#"$FAKE_BIN":}" command -v at) || { echo "at absent (paquet at): test sauté"; exit 77; }
VRAI_ATQ=$(PATH="${PATH#"$FAKE_BIN":}" command -v atq) || { echo "atq absent (paquet at): test sauté"; exit 77; }
VRAI_ATRM=$(PATH="${PATH#"$FAKE_BIN":}" command -v atrm) || { echo "atrm absent (paquet at): test sauté"; exit 77; }

# Our own tools first: the fake player, and the real scheduler's tools
# behind wrappers that record each call.
BIN="$DOSSIER/bin"
mkdir -p "$BIN"
ln -s "$FAKE_BIN/play" "$BIN/play"
ln -s "$FAKE_BIN/xdg-open" "$BIN/xdg-open"
enveloppe() {
    printf '#!/bin/sh\necho "%s $*" >> "$VORNICELLE_TEST_LOG"\nexec %s "$@"\n' "$1" "$2" >"$BIN/$1"
    chmod +x "$BIN/$1"
}
enveloppe at "$VRAI_AT"
enveloppe atq "$VRAI_ATQ"
enveloppe atrm "$VRAI_ATRM"
export PATH="$BIN:${PATH#"$FAKE_BIN":}"

ETAT="$DOSSIER/vornicelle_reveil.txt"
BOITE=.__tk__messagebox
donnees="$(cd "$(dirname "$VORNICELLE_BIN")/../share/vornicelle" 2>/dev/null && pwd -P)"
[ -n "$donnees" ] && [ -f "$donnees/vornicelle.wav" ] || donnees="$(cd "$DOSSIER" && pwd -P)"
LIGNE="aplay '$donnees/alarme.wav'"
MOI=$(id -un)

deux() { printf '%02d' "$1"; }
# nos_jobs: "N HH:MM" for each of this user's jobs whose commands are our line.
nos_jobs() {
    "$VRAI_ATQ" | while IFS=$'\t' read -r n reste; do
        set -- $reste
        [ "${!#}" = "$MOI" ] || continue
        heure=$(printf '%s\n' "$reste" | grep -o '[0-9][0-9]:[0-9][0-9]:[0-9][0-9]' | cut -c1-5)
        "$VRAI_AT" -c "$n" | sed '1,/^}$/d' | grep -qxF "$LIGNE" && echo "$n $heure"
    done
}
# attendre_jobs N: waits (up to 10 s) until we have exactly N jobs.
attendre_jobs() {
    for _ in $(seq 1 100); do [ "$(nos_jobs | wc -l)" -eq "$1" ] && return 0; sleep 0.1; done
    echouer "attendu $1 job(s) à nous, trouvé: $(nos_jobs | tr '\n' ' ')"
}
taper() { tk ".ecran delete 0 end; .ecran insert 0 {$1}" >/dev/null; }
# attendre_recolte PID: waits (up to 10 s) until the program's child PID is
# gone, collected (a zombie still answers kill -0); tells whether it is.
attendre_recolte() {
    for _ in $(seq 1 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
    ! kill -0 "$1" 2>/dev/null
}
# The jobs that were ours before the test are left to their owner; every
# one made here is removed at the end, whatever happens.
AVANT=$(nos_jobs | cut -d' ' -f1 | tr '\n' ' ')
retirer_les_notres() {
    for n in $(nos_jobs | cut -d' ' -f1); do
        case " $AVANT " in *" $n "*) ;; *) "$VRAI_ATRM" "$n" ;; esac
    done
}
trap 'retirer_les_notres; nettoyer' EXIT
[ -z "$AVANT" ] || echouer "des jobs identiques aux nôtres existent déjà: $AVANT"

# 1. Armed two hours from now by a click, then disarmed by a click: the job
# handed to `at` is withdrawn.
h=$(( (10#$(date +%H) + 2) % 24 )); m=$(( 10#$(date +%M) ))
hhmm="$(deux $h):$(deux $m)"
demarrer_app
taper "$h.$m"
cliquer 7 2
[ "$(cat "$ETAT")" = "1,$h,$m" ] || echouer "fichier armé: $(cat "$ETAT")"
attendre_jobs 1
[ "$(nos_jobs | cut -d' ' -f2)" = "$hhmm" ] || echouer "heure du job: $(nos_jobs)"
cliquer 7 2
[ "$(cat "$ETAT")" = "0,$h,$m" ] || echouer "fichier désarmé: $(cat "$ETAT")"
attendre_jobs 0
grep -q "^atrm " "$VORNICELLE_TEST_LOG" || echouer "atrm non appelé: $(lignes_journal)"

# 2. Armed for the current minute: it rings at once, and the job that `at`
# would only run tomorrow is withdrawn.
# On a loaded machine the click may land in the next minute: then the
# alarm is simply armed; it is disarmed and the step tried again.
for essai in 1 2 3; do
    [ "$((10#$(date +%S)))" -lt 45 ] || sleep $((61 - 10#$(date +%S)))
    h=$(( 10#$(date +%H) )); m=$(( 10#$(date +%M) ))
    rm -f "$VORNICELLE_TEST_LOG"
    taper "$h.$m"
    cliquer 7 2
    [ "$(tk '.ecran cget -bg')" = "#FF4444" ] && break
    [ "$(( 10#$(date +%M) ))" -ne "$m" ] || echouer "pas de sonnerie: $(texte_ecran)"
    echo "minute passée pendant le clic (essai $essai)"
    cliquer 7 2
    attendre_jobs 0
done
[ "$(tk '.ecran cget -bg')" = "#FF4444" ] || echouer "pas de sonnerie: $(texte_ecran)"
[ "$(cat "$ETAT")" = "0,$h,$m" ] || echouer "fichier après sonnerie: $(cat "$ETAT")"
for _ in $(seq 1 100); do grep -q "^atrm " "$VORNICELLE_TEST_LOG" && break; sleep 0.1; done
grep -q "^at $(deux $h):$(deux $m)\$" "$VORNICELLE_TEST_LOG" || echouer "pas de remise: $(lignes_journal)"
grep -q "^atrm " "$VORNICELLE_TEST_LOG" || echouer "pas de retrait: $(lignes_journal)"
attendre_jobs 0
grep -q "trim" "$VORNICELLE_TEST_LOG" || echouer "pas de son: $(lignes_journal)"

# 3. Armed, then closed with "Oui": the job stays, to ring with the program closed.
h=$(( (10#$(date +%H) + 2) % 24 )); m=$(( 10#$(date +%M) ))
taper "$h.$m"
cliquer 7 2
attendre_jobs 1
"$FERMER" "$FENETRE" || echouer "requête de fermeture non envoyée"
for _ in $(seq 1 50); do [ "$(tk "winfo ismapped $BOITE.yes" 2>/dev/null)" = 1 ] && break; sleep 0.1; done
w=$BOITE.yes
x=$(tk "expr {[winfo rootx $w] + [winfo width $w] / 2}"); y=$(tk "expr {[winfo rooty $w] + [winfo height $w] / 2}")
xdotool mousemove --sync "$x" "$y" click 1
for _ in $(seq 1 100); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
wait "$APP_PID" || echouer "statut de sortie $?"
APP_PID=
[ "$(nos_jobs | wc -l)" -eq 1 ] || echouer "le job n'est pas resté: $(nos_jobs)"
retirer_les_notres
attendre_jobs 0
! grep -q 'Erreur alarme' "$DOSSIER/stdout.txt" || echouer "stdout: $(cat "$DOSSIER/stdout.txt")"

# 4. A slow `at` (8 s, within the 10 s limit, and long enough for the
# checks to fall inside it on a loaded machine): the window answers
# meanwhile, queries and real clicks.
rm -f "$ETAT" "$VORNICELLE_TEST_LOG"
printf '#!/bin/sh\necho $$ > "%s"\ncat >/dev/null\necho debut-at >> "$VORNICELLE_TEST_LOG"\nsleep 8\necho fin-at >> "$VORNICELLE_TEST_LOG"\n' "$DOSSIER/pid_at_lent" >"$BIN/at"
demarrer_app
h=$(( (10#$(date +%H) + 2) % 24 )); m=$(( 10#$(date +%M) ))
taper "$h.$m"
cliquer 7 2
for _ in $(seq 1 30); do grep -q debut-at "$VORNICELLE_TEST_LOG" 2>/dev/null && break; sleep 0.1; done
grep -q debut-at "$VORNICELLE_TEST_LOG" || echouer "le faux at n'a pas démarré"
# One query, timed inside the probe (wish's own start is not counted).
duree=$(printf 'set t [clock milliseconds]\nsend vornicelle {wm title .}\nputs [expr {[clock milliseconds] - $t}]\nexit\n' | wish 2>/dev/null)
cliquer 8 0  # "7", a real click
texte=$(texte_ecran)
grep -q fin-at "$VORNICELLE_TEST_LOG" && echouer "le faux at a fini avant les vérifications: durée non mesurable"
echo "requête pendant la remise: ${duree} ms"
[ -n "$duree" ] && [ "$duree" -lt 1000 ] || echouer "la fenêtre a répondu en ${duree} ms pendant la remise"
[ "$texte" = "$h.${m}7" ] || echouer "le clic n'a pas été traité pendant la remise: $texte"
for _ in $(seq 1 120); do grep -q fin-at "$VORNICELLE_TEST_LOG" && break; sleep 0.1; done
# Its end is reported in the same turn of the program's loop as it is
# collected: once it is gone (not even a zombie), one round trip through the
# loop and anything to report has been written.
attendre_recolte "$(cat "$DOSSIER/pid_at_lent")" || echouer "le at lent n'a pas été récolté"
attendre_idle
! grep -q 'Erreur alarme' "$DOSSIER/stdout.txt" || echouer "stdout: $(cat "$DOSSIER/stdout.txt")"

# 5. An `at` that hangs is stopped after a few seconds and reported.
printf '#!/bin/sh\necho $$ > "%s"\nexec sleep 60\n' "$DOSSIER/pid_at" >"$BIN/at"
cliquer 7 2  # disarm (the queue is empty: nothing to withdraw)
cliquer 7 2  # arm again
for _ in $(seq 1 200); do grep -q 'Erreur alarme' "$DOSSIER/stdout.txt" && break; sleep 0.1; done
[ "$(grep 'Erreur alarme' "$DOSSIER/stdout.txt")" = "Erreur alarme système : at n'a pas fini en 10 s" ] ||
    echouer "stdout: $(cat "$DOSSIER/stdout.txt")"
attendre_recolte "$(cat "$DOSSIER/pid_at")" || echouer "le at bloqué tourne encore (ou n'a pas été récolté)"
cliquer 7 2  # disarm, so that closing asks nothing
fermer_app || echouer "statut de sortie $?"
echo "ok: retrait au désarmement et à la sonnerie immédiate, job gardé à la fermeture, fenêtre réactive pendant un at lent (${duree} ms), at bloqué arrêté"
