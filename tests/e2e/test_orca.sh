#!/bin/bash
# What a blind user hears: the real screen reader, Orca, on a real AT-SPI
# bus, with a window manager, in a D-Bus session and a HOME of its own. What
# Orca speaks is read from its debug file, the lines
# "SPEECH OUTPUT: '…'", waiting for each with a deadline. The keys are real
# key presses (xdotool), so they travel to Orca through the program first,
# as they do on a desktop.
#
# Speech goes nowhere: speech-dispatcher with its espeak-ng module writes to
# ALSA's null device (with no sound card, its default output, and its dummy
# module, which falls back to espeak-ng, hang Orca after a word or two).
command -v orca >/dev/null || { echo "orca absent (paquets orca, speech-dispatcher, python3-speechd)" >&2; exit 77; }
if [ -z "${VORNICELLE_SESSION_DBUS:-}" ]; then
    command -v dbus-run-session >/dev/null || { echo "ÉCHEC: dbus-run-session absent (paquet dbus)" >&2; exit 1; }
    VORNICELLE_SESSION_DBUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/../support/interrupteur_accessibilite.sh"
LANCEUR=/usr/libexec/at-spi-bus-launcher
for outil in "$LANCEUR" openbox speech-dispatcher; do
    command -v "$outil" >/dev/null || echouer "$outil absent : lancez scripts/deps.sh"
done

# Everything of the session in the test's folder: the runtime folder
# (speech-dispatcher's socket, the bridge's), the configurations.
export XDG_RUNTIME_DIR="$DOSSIER/run" XDG_CONFIG_HOME="$DOSSIER/config" XDG_DATA_HOME="$DOSSIER/data"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'FIN'
AudioOutputMethod "alsa"
AudioALSADevice "null"
DefaultModule espeak-ng
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
FIN

PIDS=()
arreter_tout() {
    local p
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done
    # The speech server that Orca's client started, by its own pid file.
    for p in "$XDG_RUNTIME_DIR"/speech-dispatcher/pid/*.pid; do
        [ -f "$p" ] && kill "$(cat "$p")" 2>/dev/null
    done
    # VORNICELLE_JOURNAL_ORCA: where to keep Orca's debug file.
    [ -n "${VORNICELLE_JOURNAL_ORCA:-}" ] && cp "$JOURNAL" "$VORNICELLE_JOURNAL_ORCA" 2>/dev/null
    nettoyer
}
trap arreter_tout EXIT

"$LANCEUR" >"$DOSSIER/lanceur.txt" 2>&1 &
PIDS+=($!)
openbox >"$DOSSIER/openbox.txt" 2>&1 &
PIDS+=($!)
interrupteur_accessibilite true || echouer "le lanceur du bus d'accessibilité ne répond pas"

# Orca in English: what it says of its own is then known. Its debug file
# is written line by line, and it runs beside any other Orca of the user
# (orca_lignes.py).
JOURNAL="$DOSSIER/orca.txt"
LC_ALL=C.UTF-8 LANG=C.UTF-8 /usr/bin/python3 "$(dirname "$0")/orca_lignes.py" "$JOURNAL" >"$DOSSIER/orca.out" 2>&1 &
ORCA_PID=$!
PIDS+=($ORCA_PID)

# paroles [FROM]: what Orca has spoken, one utterance a line, from line
# FROM of its debug file on.
paroles() {
    tail -n +"${1:-1}" "$JOURNAL" 2>/dev/null | perl -ne "print \"\$1\n\" if /SPEECH OUTPUT: '(.*?)'(\s*[\[{].*|\s+voice.*)?\s*\$/"
}
# marque: the debug file's length now, from which to look.
marque() { echo $(($(wc -l <"$JOURNAL" 2>/dev/null || echo 0) + 1)); }
# entendre FROM REGEX WHAT [SECONDS]: waits until Orca speaks a line that
# matches REGEX (grep -E) after line FROM, and shows it.
entendre() {
    local fin=$((SECONDS + ${4:-20})) ligne
    while [ $SECONDS -lt $fin ]; do
        kill -0 "$ORCA_PID" 2>/dev/null || echouer "Orca s'est arrêté : $(tail -5 "$DOSSIER/orca.out")"
        ligne=$(paroles "$1" | grep -E -m1 -- "$2") && { echo "ok: $3 — Orca dit « $ligne »"; return 0; }
        sleep 0.1
    done
    echouer "$3 : Orca ne le dit pas ; il a dit : $(paroles "$1" | tr '\n' '|')"
}

# une_fois FROM REGEX WHAT: what matched REGEX after line FROM was spoken
# once, not again a moment later (a reply said both by the reader's echo
# and by the program).
une_fois() {
    sleep 1.5
    local n
    n=$(paroles "$1" | grep -c -E -- "$2")
    [ "$n" -eq 1 ] || echouer "$3 : dit $n fois : $(paroles "$1" | tr '\n' '|')"
}

entendre 1 "Screen reader on" "Orca démarre" 60
m=$(marque)
demarrer_app
xdotool windowactivate --sync "$FENETRE" 2>/dev/null || xdotool windowfocus --sync "$FENETRE"
entendre "$m" "Vornicelle" "la fenêtre présentée"

m=$(marque)
xdotool type --delay 100 '7+5'
xdotool key Return
entendre "$m" "(^|[^0-9])12([^0-9]|$)" "7+5 Entrée : le résultat"
une_fois "$m" "(^|[^0-9])12([^0-9]|$)" "7+5 Entrée : le résultat"

# Orca's own command, Insert+T, the time: taken by Orca before the window
# sees it, so nothing is typed into the display.
m=$(marque)
avant=$(texte_ecran)
xdotool keydown Insert key t keyup Insert
entendre "$m" "[0-9]{1,2}:[0-9]{2}" "Insert+T : l'heure"
[ "$(texte_ecran)" = "$avant" ] || echouer "Insert+T a écrit dans l'écran : « $(texte_ecran) »"

m=$(marque)
xdotool key Escape
xdotool type --delay 100 '1/0'
xdotool key Return
entendre "$m" "E : Division par 0" "1/0 Entrée : l'erreur"
une_fois "$m" "E : Division par 0" "1/0 Entrée : l'erreur"

# A countdown of 1 s, started with Space on its button, which keeps the
# focus: its end is spoken all the same.
xdotool key Escape
xdotool type --delay 100 '1'
bouton=$(tk 'grid slaves . -row 7 -column 1')
tk "focus $bouton" >/dev/null
[ "$(tk focus)" = "$bouton" ] || echouer "le bouton du minuteur n'a pas le focus"
m=$(marque)
xdotool key space
entendre "$m" "Temps écoulé" "la fin du minuteur, le focus sur son bouton"
# A new start builds the button anew, which takes the focus over.
[ "$(tk focus)" = "$(tk 'grid slaves . -row 7 -column 1')" ] || echouer "le focus a quitté le bouton du minuteur : $(tk focus)"

# The alarm armed for two hours from now; then the window closed: the
# question is spoken, and Return answers it (Oui, the default).
heure=$(( ($(date +%-H) + 2) % 24 )).30
tk ".ecran delete 0 end; .ecran insert end $heure" >/dev/null
cliquer 7 2
case "$(tk 'wm title .')" in "Réveil à "*) ;; *) echouer "le réveil n'est pas armé : $(tk 'wm title .')" ;; esac
m=$(marque)
"$FERMER" "$FENETRE" || echouer "requête de fermeture non envoyée"
entendre "$m" "Voulez-vous quitter" "la question en fermant, réveil armé"
paroles "$m" | grep -q "Réveil actif" || echouer "le titre de la question n'est pas dit : $(paroles "$m" | tr '\n' '|')"
xdotool key Return
for _ in $(seq 1 100); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$APP_PID" 2>/dev/null && echouer "Entrée sur la question ne ferme pas le programme"
wait "$APP_PID"
APP_PID=
echo "ok: Entrée répond Oui, le programme se ferme"
