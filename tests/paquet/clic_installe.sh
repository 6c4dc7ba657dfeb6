# Shared by the install and package tests, sourced after tests/e2e/lib.sh:
# an installed program, started from a folder that holds no sound file, must
# play its click from its own installed data folder.

# Under the leak checker, its list of suppressed (library) leaks is not the
# program's output; a real leak still shows, and changes the exit status.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"

# verifier_clic_installe PROGRAM WAV HELPER: starts PROGRAM in $DOSSIER,
# checks that its sound helper is the installed HELPER, clicks the keypad's
# "7" (grid row 8, column 0) with a real pointer click, and checks that the
# field shows 7 and that the fake player was given WAV; then closes the
# window and checks a clean exit.
verifier_clic_installe() {
    local programme=$1 wav=$2 relais=$3 attendu ligne enfants
    [ ! -e "$DOSSIER/vornicelle.wav" ] || echouer "le dossier de lancement contient un vornicelle.wav"
    VORNICELLE_BIN=$programme
    demarrer_app
    [ "$(texte_ecran)" = "0" ] || echouer "écran au démarrage: $(texte_ecran)"
    enfants=$(cat "/proc/$APP_PID/task/$APP_PID/children")
    [ "$(for p in $enfants; do readlink "/proc/$p/exe"; done)" = "$relais" ] ||
        echouer "processus auxiliaire des sons: « $(for p in $enfants; do readlink "/proc/$p/exe"; done) » au lieu de « $relais »"
    cliquer 8 0
    attendu="$wav trim 0.0 0.1"
    for _ in $(seq 1 50); do
        [ -s "$VORNICELLE_TEST_LOG" ] && break
        sleep 0.1
    done
    ligne=$(lignes_journal)
    [ "$ligne" = "$attendu" ] || echouer "play a reçu « $ligne » au lieu de « $attendu »"
    [ "$(texte_ecran)" = "7" ] || echouer "écran après le clic: $(texte_ecran)"
    fermer_app || echouer "statut de sortie $?"
    [ ! -s "$DOSSIER/stderr.txt" ] || echouer "stderr: $(cat "$DOSSIER/stderr.txt")"
    echo "ok: $programme lancé depuis $DOSSIER, le clic joue $wav"
}

# verifier_module_installe PROGRAM MODULE: MODULE, the switch's installed
# accessibility module, is a private shared object, not executable; PROGRAM,
# started from $DOSSIER in a D-Bus session of its own, loads it from there.
verifier_module_installe() {
    local programme=$1 module=$2 p pid=
    [ "$(stat -c %a "$module")" = 644 ] || echouer "$module : droits $(stat -c %a "$module") au lieu de 644"
    command -v dbus-run-session >/dev/null || echouer "dbus-run-session absent (paquet dbus, scripts/deps.sh)"
    VORNICELLE_BIN=$programme
    demarrer_app dbus-run-session --
    for p in $(cat /proc/"$APP_PID"/task/*/children); do
        [ "$(readlink "/proc/$p/exe")" = "$(realpath "$programme")" ] && pid=$p
    done
    [ -n "$pid" ] || echouer "$programme ne tourne pas sous dbus-run-session"
    for _ in $(seq 1 50); do
        grep -qF " $module" "/proc/$pid/maps" && break
        sleep 0.1
    done
    grep -qF " $module" "/proc/$pid/maps" ||
        echouer "$programme n'a pas chargé $module : $(grep -o ' /.*vornicelle-[a-z]*\.so' "/proc/$pid/maps" | sort -u)"
    fermer_app || echouer "statut de sortie $?"
    # The bus daemon's own lines (as root, it cannot raise its file limit) aside.
    ! grep -v '^dbus-daemon\[' "$DOSSIER/stderr.txt" || echouer "stderr: $(cat "$DOSSIER/stderr.txt")"
    echo "ok: $programme charge $module (droits 644)"
}
