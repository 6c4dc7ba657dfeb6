# Helpers for the end-to-end tests: the built program runs for real in the
# X server that the test runs in (ctest starts each script in an Xvfb of its own),
# with HOME and the working directory in a fresh temporary folder and the
# fake programs of tests/support/fake-bin first on PATH.
#
#   VORNICELLE_BIN   the program to test
#   FAKE_BIN         folder of fake programs
#   FERMER           the tool that sends WM_DELETE_WINDOW
set -u

# The tools this harness drives; without one of them every check below
# would fail with a misleading message, so say which is missing first.
manquants=
for outil in wish:tk xdotool:xdotool Xvfb:xvfb; do
    command -v "${outil%%:*}" >/dev/null || manquants+=" ${outil%%:*} (paquet ${outil#*:})"
done
if [ -n "$manquants" ]; then
    echo "ÉCHEC: outils de test absents :$manquants ; lancez scripts/deps.sh" >&2
    exit 1
fi

DOSSIER=$(mktemp -d /tmp/vornicelle-e2e-XXXXXX)
export HOME="$DOSSIER"
export VORNICELLE_TEST_LOG="$DOSSIER/journal.txt"
export PATH="$FAKE_BIN:$PATH"
APP_PID=
FENETRE=

echouer() { echo "ÉCHEC: $*" >&2; exit 1; }
nettoyer() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
    rm -rf "$DOSSIER"
}
trap nettoyer EXIT

# demarrer_app [COMMAND...]: starts the program in $DOSSIER (through
# COMMAND when given, "env -u LC_ALL" say) and waits for its window.
demarrer_app() {
    (cd "$DOSSIER" && exec "$@" "$VORNICELLE_BIN" >"$DOSSIER/stdout.txt" 2>"$DOSSIER/stderr.txt") &
    APP_PID=$!
    for _ in $(seq 1 100); do
        FENETRE=$(xdotool search --sync --limit 1 --onlyvisible --class Vornicelle 2>/dev/null | head -n 1)
        [ -n "$FENETRE" ] && break
        sleep 0.1
    done
    [ -n "$FENETRE" ] || echouer "la fenêtre n'apparaît pas"
    attendre_idle
}

# tk SCRIPT: evaluates a Tcl script in the running program through Tk's
# send, and prints the result (a test-side probe only).
tk() {
    printf 'puts [send vornicelle {%s}]\nexit\n' "$1" | wish 2>/dev/null
}
attendre_idle() { tk 'update idletasks' >/dev/null; }
# attendre_boucle: waits until the program is back in its main event loop.
# A paste makes Tk fetch the clipboard from its owner in a nested loop, and
# a script sent meanwhile runs from there, before anything is inserted: the
# frame depth of a sent script is 1 only from the main loop. Not for use
# while a modal dialog is open (its loop never returns).
attendre_boucle() {
    for _ in $(seq 1 500); do
        if [ "$(tk 'info frame')" = 1 ]; then attendre_idle; return; fi
        sleep 0.02
    done
    echouer "le programme ne revient pas à sa boucle d'événements"
}

# attendre_minuteries MS: waits until a Tcl timer of MS ms, set in the
# program's loop, has run. The program's own timers wake that loop on a clock
# of their own (src/tk/minuterie.hpp), not as Tcl timers: one due well within
# MS ms has run by then, so leave a margin. Up to 10 s more; tells whether
# it ran.
attendre_minuteries() {
    tk "set ::barriere_essai 0; after $1 {set ::barriere_essai 1}" >/dev/null
    for _ in $(seq 1 $(($1 / 20 + 500))); do
        [ "$(tk 'set ::barriere_essai')" = 1 ] && return 0
        sleep 0.02
    done
    return 1
}

# texte_ecran: the display field's text.
texte_ecran() { tk '.ecran get'; }

# cliquer ROW COLUMN: a real click (xdotool) on the grid cell's centre.
cliquer() {
    local w x y
    w=$(tk "grid slaves . -row $1 -column $2")
    [ -n "$w" ] || echouer "aucun bouton en ($1, $2)"
    x=$(tk "expr {[winfo rootx $w] + [winfo width $w] / 2}")
    y=$(tk "expr {[winfo rooty $w] + [winfo height $w] / 2}")
    xdotool mousemove --sync "$x" "$y" click 1
    attendre_idle
}

# cliquer_ecran: a real click on the display field's centre, which must
# give it the focus.
cliquer_ecran() {
    local x y
    x=$(tk 'expr {[winfo rootx .ecran] + [winfo width .ecran] / 2}')
    y=$(tk 'expr {[winfo rooty .ecran] + [winfo height .ecran] / 2}')
    xdotool mousemove --sync "$x" "$y" click 1
    attendre_idle
    [ "$(tk focus)" = .ecran ] || echouer "le clic ne donne pas le focus à l'écran"
}

# fermer_app: sends WM_DELETE_WINDOW; gives the program's exit status.
fermer_app() {
    "$FERMER" "$FENETRE" || echouer "requête de fermeture non envoyée"
    local statut
    for _ in $(seq 1 100); do
        if ! kill -0 "$APP_PID" 2>/dev/null; then break; fi
        sleep 0.1
    done
    wait "$APP_PID"
    statut=$?
    APP_PID=
    return $statut
}

# lignes_journal: the lines the fake programs recorded.
lignes_journal() { cat "$VORNICELLE_TEST_LOG" 2>/dev/null; }

# capture_sans_date FILE: the window as the screen shows it, in a PNG, with
# the date line's row painted black (its text follows the clock). Opaque:
# ImageMagick 7's import gives the capture an alpha channel, in which a
# difference of two captures would be transparent everywhere.
capture_sans_date() {
    local boite
    boite=$(tk 'list [expr {[winfo rooty .label_date] - [winfo rooty .]}] [winfo height .label_date] [winfo width .]')
    set -- "$1" $boite
    import -window "$FENETRE" -strip "$1.brut.png"
    convert "$1.brut.png" -fill black -draw "rectangle 0,$2 $(($4 - 1)),$(($2 + $3 - 1))" -alpha off -strip "$1"
    rm -f "$1.brut.png"
}
