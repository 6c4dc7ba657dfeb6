#!/bin/bash
# A hand-over to `at` that fails shows in the window, as a failed save does.
# Real key presses type the time, real clicks arm and disarm, and the
# pointer moved onto the alarm button shows its tooltip. A fake `at` that
# exits non-zero, then one that hangs past the 10 s limit, put the mark in
# the title and the tooltip; disarming takes it away; and a hand-over that
# fails late, after the alarm was disarmed and armed again, does not mark
# the newer arming.
. "$(dirname "$0")/lib.sh"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"

BIN="$DOSSIER/bin"
mkdir -p "$BIN"
for outil in play xdg-open atq atrm; do ln -s "$FAKE_BIN/$outil" "$BIN/$outil"; done
export PATH="$BIN:$PATH"
ETAT="$DOSSIER/vornicelle_reveil.txt"

# faux_at MODE [CODE BARRIER]: the `at` found first on PATH.
#   refuse  reads its job, says why on its standard error, exits 1
#   bloque  never ends (killed by the program past its limit)
#   lent    reads its job, notes "at-lent CODE", waits for the file BARRIER
#           (8 s at most, within the limit), then exits CODE
faux_at() {
    rm -f "$BIN/at"
    case "$1" in
        refuse) printf '#!/bin/sh\ncat >/dev/null\necho "at-refuse $*" >>"$VORNICELLE_TEST_LOG"\necho "refus de at" >&2\nexit 1\n' ;;
        bloque) printf '#!/bin/sh\necho "at-bloque" >>"$VORNICELLE_TEST_LOG"\nexec sleep 60\n' ;;
        lent) printf '#!/bin/sh\ncat >/dev/null\necho "at-lent %s" >>"$VORNICELLE_TEST_LOG"\nfin=$(($(date +%%s) + 8))\nwhile [ ! -e "%s" ] && [ "$(date +%%s)" -lt $fin ]; do sleep 0.05; done\nexit %s\n' "$2" "$3" "$2" ;;
    esac >"$BIN/at"
    chmod +x "$BIN/at"
}
deux() { printf '%02d' "$1"; }
# vrai EXPR: the Tcl expression holds in the program. Accented texts are
# compared inside Tcl, written with \u escapes.
vrai() { [ "$(tk "expr {$1}")" = 1 ]; }
# attendre_vrai EXPR SECONDS: waits until EXPR holds.
attendre_vrai() {
    for _ in $(seq 1 $(($2 * 10))); do vrai "$1" && return 0; sleep 0.1; done
    return 1
}
# attendre_journal LINE: waits (up to 15 s) for LINE in the fakes' log.
attendre_journal() {
    for _ in $(seq 1 150); do grep -qxF "$1" "$VORNICELLE_TEST_LOG" 2>/dev/null && return 0; sleep 0.1; done
    echouer "« $1 » absent du journal: $(lignes_journal)"
}
# taper TIME: real key presses: Escape, then the time on the keypad keys.
taper() {
    local touches=(Escape) i c
    for ((i = 0; i < ${#1}; i++)); do
        c=${1:i:1}
        [ "$c" = . ] && touches+=(period) || touches+=("KP_$c")
    done
    xdotool windowfocus --sync "$FENETRE"
    xdotool key --delay 30 "${touches[@]}"
    attendre_idle
    [ "$(texte_ecran)" = "$1" ] || echouer "écran après les touches: $(texte_ecran)"
}
# eloigner: the pointer goes onto the display field (`mousemove --sync`
# onto the very place where the pointer already is would wait in vain).
eloigner() {
    local x y
    x=$(tk 'expr {[winfo rootx .ecran] + [winfo width .ecran] / 2}')
    y=$(tk 'expr {[winfo rooty .ecran] + [winfo height .ecran] / 2}')
    xdotool mousemove --sync "$x" "$y"
}
# cliquer_reveil: a real click on the alarm button, from elsewhere.
cliquer_reveil() { eloigner; cliquer 7 2; }
# survoler: the pointer leaves the alarm button, then comes onto it; waits
# for the tooltip and prints the button's name.
survoler() {
    local b x y
    b=$(tk 'grid slaves . -row 7 -column 2')
    eloigner
    x=$(tk "expr {[winfo rootx $b] + [winfo width $b] / 2}")
    y=$(tk "expr {[winfo rooty $b] + [winfo height $b] / 2}")
    xdotool mousemove --sync "$x" "$y"
    attendre_vrai "[winfo exists $b.tooltip.label]" 3 || echouer "pas d'infobulle sur $b"
    echo "$b"
}
# marque_montree HH:MM: the title and the tooltip carry the mark.
marque_montree() {
    local titre="R\\u00e9veil \\u00e0 $1 (sans t\\u00e2che at)" b
    vrai "[wm title .] eq \"$titre\"" || echouer "titre: $(tk 'wm title .')"
    b=$(survoler)
    vrai "[$b.tooltip.label cget -text] eq \" $titre \"" || echouer "infobulle: $(tk "$b.tooltip.label cget -text")"
}
# sans_marque TITLE: the title is TITLE (Tcl escapes) and the tooltip the plain one.
sans_marque() {
    local b
    vrai "[wm title .] eq \"$1\"" || echouer "titre: $(tk 'wm title .')"
    b=$(survoler)
    vrai "[$b.tooltip.label cget -text] eq \" R\\u00e9veil \"" || echouer "infobulle: $(tk "$b.tooltip.label cget -text")"
}
# erreurs: the program's "Erreur alarme" lines.
erreurs() { grep 'Erreur alarme' "$DOSSIER/stdout.txt"; }

# Two hours from now (three from 22:00 to 23:00): it cannot ring meanwhile.
# Never hour 0: typed first, its "0" would be the field's lone "0", and the
# point would replace it (".13").
h=$(( (10#$(date +%H) + 2) % 24 )); m=$(( 10#$(date +%M) ))
[ "$h" -ne 0 ] || h=1
hhmm="$(deux $h):$(deux $m)"
arme="R\\u00e9veil \\u00e0 $hhmm"

# 1. An `at` that refuses the job: armed and saved all the same, and the
# window says that no job stands behind it.
faux_at refuse
demarrer_app
taper "$h.$m"
cliquer_reveil
attendre_journal "at-refuse $hhmm"
attendre_vrai "[string match \"*(sans t\\u00e2che at)\" [wm title .]]" 5 || echouer "pas de marque: $(tk 'wm title .')"
marque_montree "$hhmm"
[ "$(cat "$ETAT")" = "1,$h,$m" ] || echouer "fichier armé: $(cat "$ETAT")"
[ "$(erreurs)" = "Erreur alarme système : at a échoué (code 1)" ] || echouer "stdout: $(cat "$DOSSIER/stdout.txt")"
grep -qxF "refus de at" "$DOSSIER/stderr.txt" || echouer "le message d'at ne paraît pas: $(cat "$DOSSIER/stderr.txt")"

# 2. Disarmed: the mark goes.
cliquer_reveil
sans_marque "Vornicelle 26.2"

# 3. An `at` that hangs: no mark while it runs; past the 10 s limit it is
# stopped, and the mark comes.
faux_at bloque
cliquer_reveil
attendre_journal "at-bloque"
sans_marque "$arme"
attendre_vrai "[string match \"*(sans t\\u00e2che at)\" [wm title .]]" 15 || echouer "pas de marque après 15 s: $(tk 'wm title .')"
marque_montree "$hhmm"
[ "$(erreurs | tail -n 1)" = "Erreur alarme système : at n'a pas fini en 10 s" ] ||
    echouer "stdout: $(cat "$DOSSIER/stdout.txt")"

# 4. Order. Disarmed, then armed with an `at` that will fail, held on a
# barrier; disarmed and armed again with one that will succeed, held on
# another. The first fails once the second arming is made: the newer alarm
# shows no mark, before and after its own hand-over ends.
cliquer_reveil
faux_at lent 1 "$DOSSIER/libre1"
b=$(tk 'grid slaves . -row 7 -column 2')
x=$(tk "expr {[winfo rootx $b] + [winfo width $b] / 2}")
y=$(tk "expr {[winfo rooty $b] + [winfo height $b] / 2}")
eloigner
xdotool mousemove --sync "$x" "$y" click 1
attendre_journal "at-lent 1"
# Few probes from here on: the held `at` waits 8 s at most.
b=$(tk 'grid slaves . -row 7 -column 2')
faux_at lent 0 "$DOSSIER/libre2"
xdotool click 1
attendre_idle
xdotool click 1
# Both clicks are dealt with once the button is another one and the title
# says armed again (after the first alone, it would not).
attendre_vrai "[grid slaves . -row 7 -column 2] ne \"$b\" && [wm title .] eq \"$arme\"" 3 ||
    echouer "désarmement et réarmement: $(tk 'wm title .')"
n=$(erreurs | wc -l)
touch "$DOSSIER/libre1"
# The requests run one after the other: once the second `at` runs, the
# first one's failure has been dealt with.
attendre_journal "at-lent 0"
[ "$(erreurs | wc -l)" -eq $((n + 1)) ] && [ "$(erreurs | tail -n 1)" = "Erreur alarme système : at a échoué (code 1)" ] ||
    echouer "stdout: $(cat "$DOSSIER/stdout.txt")"
sans_marque "$arme"
touch "$DOSSIER/libre2"
# The disarming's withdrawal runs once that `at` is over, which it reports
# as a success: no further line.
rm -f "$VORNICELLE_TEST_LOG"
cliquer_reveil
attendre_journal "atq"
[ "$(erreurs | wc -l)" -eq $((n + 1)) ] || echouer "stdout: $(cat "$DOSSIER/stdout.txt")"
sans_marque "Vornicelle 26.2"
fermer_app || echouer "statut de sortie $?"
echo "ok: at qui refuse ou qui bloque marqué dans le titre et l'infobulle, marque ôtée au désarmement, remise ancienne sans effet"
