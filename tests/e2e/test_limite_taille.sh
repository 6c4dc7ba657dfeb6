#!/bin/bash
# Under a file-size limit of 0 (ulimit -f 0), nothing kills the program: a
# write past the limit fails as a full disk would. Its window appears, for
# the user running the tests and for an ordinary user with a fresh HOME,
# whose compose cache is then skipped, silently; arming the alarm and
# starting the countdown are refused by their files and say so; no fresh
# file is left behind, and the program goes on to a normal close. Then,
# without the limit, a cache file left empty (as a full disk leaves it) is
# made again, silently.
. "$(dirname "$0")/lib.sh"

# fichiers_caches DOSSIER: the fresh files a cut save would leave there.
fichiers_caches() { find "$1" -maxdepth 1 -name '.*.[0-9]*.[0-9]*' -printf '%f\n' 2>/dev/null; }

# demarrer_limite QUI...: starts the program under the limit $LIMITE, as
# QUI (a command prefix, or nothing), in $DOSSIER, and waits for its window.
LIMITE=0
demarrer_limite() {
    # Its output through pipes, to files written outside the limit.
    (cd "$DOSSIER" && ulimit -f "$LIMITE" && exec "$@" "$VORNICELLE_BIN") \
        > >(cat >"$DOSSIER/stdout.txt") 2> >(cat >"$DOSSIER/stderr.txt") &
    APP_PID=$!
    FENETRE=
    for _ in $(seq 1 100); do
        FENETRE=$(xdotool search --sync --limit 1 --onlyvisible --class Vornicelle 2>/dev/null | head -n 1)
        [ -n "$FENETRE" ] && break
        kill -0 "$APP_PID" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$FENETRE" ]; then
        wait "$APP_PID"
        echouer "pas de fenêtre sous la limite (statut $?): $(cat "$DOSSIER/stderr.txt")"
    fi
    attendre_idle
}

# infobulle ROW COLUMN: the tooltip's text of the button there, the pointer
# moved onto it for real.
infobulle() {
    local w x y
    w=$(tk "grid slaves . -row $1 -column $2")
    x=$(tk "expr {[winfo rootx $w] + [winfo width $w] / 2}")
    y=$(tk "expr {[winfo rooty $w] + [winfo height $w] / 2}")
    xdotool mousemove 0 0 mousemove --sync "$x" "$y"
    for _ in $(seq 1 50); do
        if [ "$(tk "winfo exists $w.tooltip.label")" = 1 ]; then
            tk "$w.tooltip.label cget -text"
            return
        fi
        sleep 0.1
    done
    echo "<pas d'infobulle>"
}

# An alarm time two hours or more away, never at hour 0 (typed first, its
# "0" would be the field's lone "0").
heure=$(( ($(date +%-H) + 2) % 24 ))
[ "$heure" -eq 0 ] && heure=1
alarme="$heure.30"
attendu_titre="Réveil à $(printf '%02d' "$heure"):30 (non enregistré)"

# essayer LIBELLE QUI...: the whole round as QUI, under the limit.
essayer() {
    local libelle=$1
    shift
    demarrer_limite "$@"
    cliquer_ecran
    xdotool type --delay 40 "$alarme"
    attendre_idle
    [ "$(texte_ecran)" = "$alarme" ] || echouer "$libelle: écran « $(texte_ecran) » au lieu de « $alarme »"
    cliquer 7 2
    [ "$(tk 'wm title .')" = "$attendu_titre" ] || echouer "$libelle: titre « $(tk 'wm title .') »"
    [ ! -e "$DOSSIER/vornicelle_reveil.txt" ] || echouer "$libelle: fichier d'état écrit sous la limite"
    grep -q '^Erreur alarme système : File too large$' "$DOSSIER/stdout.txt" ||
        echouer "$libelle: pas de ligne d'erreur: $(cat "$DOSSIER/stdout.txt")"

    # The countdown runs all the same, and its button says the duration is
    # not kept.
    cliquer 5 3
    cliquer 8 0  # "7"
    cliquer 7 1
    local t
    t=$(texte_ecran)
    [[ "$t" == "⏳ "* ]] || echouer "$libelle: le décompte ne part pas: « $t »"
    [ "$(infobulle 7 1)" = " Minuterie (non enregistré) " ] ||
        echouer "$libelle: infobulle de la minuterie « $(infobulle 7 1) »"
    [ ! -e "$DOSSIER/.config/vornicelle/minuteur.cfg" ] || echouer "$libelle: durée écrite sous la limite"

    [ -z "$(fichiers_caches "$DOSSIER")$(fichiers_caches "$DOSSIER/.config/vornicelle")" ] ||
        echouer "$libelle: fichiers laissés: $(fichiers_caches "$DOSSIER") $(fichiers_caches "$DOSSIER/.config/vornicelle")"
    kill -0 "$APP_PID" 2>/dev/null || echouer "$libelle: le programme est mort"
    cliquer 7 2  # disarmed: the close asks nothing
    fermer_app || echouer "$libelle: statut de sortie $?"
    grep -q 'XimCache' "$DOSSIER/stderr.txt" && echouer "$libelle: stderr: $(cat "$DOSSIER/stderr.txt")"
    echo "ok: $libelle"
}

essayer "utilisateur des tests ($(id -un))"

# An ordinary user with a fresh HOME: libX11 gets to write the compose
# cache, and cannot.
rm -rf "${DOSSIER:?}"/.[!.]* "${DOSSIER:?}"/*
comme=()
if [ "$(id -u)" -eq 0 ]; then
    chown -R 65534:65534 "$DOSSIER"
    comme=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
fi
unset XCOMPOSECACHE XDG_CACHE_HOME
essayer "utilisateur ordinaire, HOME neuf" "${comme[@]}"
[ ! -e "$DOSSIER/.cache/vornicelle" ] || echouer "cache préparé sous la limite: $(ls -laR "$DOSSIER/.cache")"

# Without the limit: the cache is written; cut to nothing, it is made again
# at the next start, with nothing on standard error.
LIMITE=unlimited
cache="$DOSSIER/.cache/vornicelle/compose"
demarrer_limite "${comme[@]}"
kill "$APP_PID"; wait "$APP_PID" 2>/dev/null; APP_PID=
fichier=$(find "$cache" -type f -size +0 | head -n 1)
[ -n "$fichier" ] || echouer "pas de cache écrit: $(ls -la "$cache")"
: >"$fichier"
demarrer_limite "${comme[@]}"
kill "$APP_PID"; wait "$APP_PID" 2>/dev/null; APP_PID=
[ -s "$fichier" ] || echouer "cache vide non refait: $(ls -la "$cache")"
grep -q 'XimCache' "$DOSSIER/stderr.txt" && echouer "cache vide: stderr: $(cat "$DOSSIER/stderr.txt")"
echo "ok: cache vide refait"
echo "ok: limite de taille"
