#!/bin/bash
# Dead keys and compose sequences type the same letters with the compose
# cache the program makes for an ordinary user: with a US-international
# layout, then with an AZERTY one, é, ê, ç, ï and œ typed through dead keys
# and Multi_key land in the display field. The first start writes the
# cache, the second types through the cache read back. libX11 keeps no
# cache for root: run as root, the program runs as nobody here.
. "$(dirname "$0")/lib.sh"

command -v setxkbmap >/dev/null || echouer "setxkbmap absent (paquet x11-xkb-utils, scripts/deps.sh)"
# A key held past the repeat delay (xdotool descheduled between its press
# and its release on a loaded machine) repeats: a second dead key cancels
# the sequence, and « dead_diaeresis i » types « i ». The X server must
# run with autorepeat off (Xvfb -r, as tests/e2e/CMakeLists.txt starts it).
xset q | grep -q 'auto repeat: *off' ||
    echouer "répétition automatique active : lancez Xvfb avec -r"
# The locale's own compose table (C.UTF-8's, set for every test), the one
# every desktop uses.
unset XCOMPOSECACHE XDG_CACHE_HOME
comme=()
if [ "$(id -u)" -eq 0 ]; then
    chown -R 65534:65534 "$DOSSIER"
    comme=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
fi
CACHE="$DOSSIER/.cache/vornicelle/compose"

demarrer() {
    (cd "$DOSSIER" && exec "${comme[@]}" "$VORNICELLE_BIN" >"$DOSSIER/stdout.txt" 2>"$DOSSIER/stderr.txt") &
    APP_PID=$!
    FENETRE=
    for _ in $(seq 1 100); do
        FENETRE=$(xdotool search --sync --limit 1 --onlyvisible --class Vornicelle 2>/dev/null | head -n 1)
        [ -n "$FENETRE" ] && break
        sleep 0.1
    done
    [ -n "$FENETRE" ] || echouer "la fenêtre n'apparaît pas: $(cat "$DOSSIER/stderr.txt")"
    attendre_idle
}

arreter() {
    kill "$APP_PID"
    wait "$APP_PID" 2>/dev/null
    APP_PID=
}

# taper "KEYS..." EXPECTED: clears the field, types the keys into it, and
# checks what it holds.
taper() {
    tk '.ecran delete 0 end' >/dev/null
    # shellcheck disable=SC2086
    xdotool key --delay 40 $1
    attendre_idle
    local texte
    texte=$(tk '.ecran get')
    [ "$texte" = "$2" ] || echouer "$disposition, « $1 »: « $texte » au lieu de « $2 »"
}

# Layout, then the sequences (keys, letter) it types.
for disposition in "us intl" "fr"; do
    # shellcheck disable=SC2086
    set -- $disposition
    setxkbmap -layout "$1" ${2:+-variant "$2"} -option -option compose:ralt ||
        echouer "setxkbmap $disposition"
    demarrer
    cliquer_ecran
    if [ "$1" = us ]; then
        taper "dead_acute e" é
        taper "dead_circumflex e" ê
        taper "dead_diaeresis i" ï
    else
        taper "dead_circumflex e" ê
        taper "dead_diaeresis i" ï
        taper "Multi_key apostrophe e" é
    fi
    taper "Multi_key comma c" ç
    taper "Multi_key o e" œ
    # Whole words, dead keys among plain letters.
    taper "c Multi_key o e u r space n dead_diaeresis i" "cœur nï"
    arreter
    echo "ok: $disposition : é ê ç ï œ par touches mortes et Multi_key"
    # The first start has written the cache.
    [ -d "$CACHE" ] || echouer "pas de dossier de cache $CACHE"
    [ "$(stat -c %a "$CACHE")" = 700 ] || echouer "cache en $(stat -c %a "$CACHE") au lieu de 700"
    [ -n "$(ls -A "$CACHE")" ] || echouer "libX11 n'a rien écrit dans $CACHE"
done
echo "ok: le cache de composition sert ($(ls "$CACHE" | wc -l) fichier(s))"
