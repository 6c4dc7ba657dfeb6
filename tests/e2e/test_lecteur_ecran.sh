#!/bin/bash
# A screen reader's view of the running program, on a real AT-SPI bus:
# in a D-Bus session of its own, Debian's accessibility bus launcher runs,
# the desktop's switch (org.a11y.Status IsEnabled) is turned on, and
# lecteur_ecran.py reads and drives the window with pyatspi. Then the switch
# turned on while the program runs: it appears on the bus, and until then
# only the switch's small module is in its memory, none of the bridge's
# libraries. Without a bus, nothing of either loads.
if [ -z "${VORNICELLE_SESSION_DBUS:-}" ]; then
    command -v dbus-run-session >/dev/null || { echo "dbus-run-session absent (paquet dbus)" >&2; exit 77; }
    VORNICELLE_SESSION_DBUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/../support/interrupteur_accessibilite.sh"
LANCEUR=/usr/libexec/at-spi-bus-launcher
[ -x "$LANCEUR" ] || { echo "$LANCEUR absent (paquet at-spi2-core)" >&2; exit 77; }
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "pyatspi absent (paquet python3-pyatspi)" >&2; exit 77; }

"$LANCEUR" >"$DOSSIER/lanceur.txt" 2>&1 &
LANCEUR_PID=$!
trap 'kill $LANCEUR_PID 2>/dev/null; nettoyer' EXIT
interrupteur() { interrupteur_accessibilite "$1" || echouer "le lanceur du bus d'accessibilité ne répond pas"; }

# carte: how many mappings of the running program's memory name one of
# these libraries (an extended regular expression).
carte() { grep -Ec "$1" "/proc/$APP_PID/maps"; }
PONT='vornicelle-acces|libatk|libgio|libgobject|libglib'
modules_bus() { carte "vornicelle-interrupteur|libdbus|$PONT"; }

# fermer_sans_message [CASE]: the program closed, with a status of 0 and
# nothing on its stderr (CASE, when given, names the case in the message).
fermer_sans_message() {
    fermer_app || echouer "statut de sortie $?"
    [ ! -s "$DOSSIER/stderr.txt" ] || echouer "stderr${1:+ $1}: $(cat "$DOSSIER/stderr.txt")"
}
# The session's bus address and runtime folder, which the cases below take
# away and give back.
adresse=$DBUS_SESSION_BUS_ADDRESS
XDG_RUNTIME_DIR_AVANT=${XDG_RUNTIME_DIR:-}
# sans_adresse FOLDER: no bus address for the programs started from now
# on, and FOLDER as their runtime folder.
sans_adresse() {
    export -n DBUS_SESSION_BUS_ADDRESS
    unset DBUS_SESSION_BUS_ADDRESS
    export XDG_RUNTIME_DIR="$1"
}
# bus_de_session: the session's address and runtime folder again.
bus_de_session() { export DBUS_SESSION_BUS_ADDRESS=$adresse XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR_AVANT; }

# With no session bus at all, nothing of the bridge is loaded.
sans_adresse "$DOSSIER/sans-bus"
demarrer_app
attendre_minuteries 200 || echouer "le programme ne répond plus"
[ "$(modules_bus)" = 0 ] || echouer "sans bus de session, le module est chargé"
fermer_sans_message "sans bus"
echo "ok: sans bus de session, rien du pont n'est chargé, aucun message"
# An address where no bus listens: the watch finds nothing, says nothing.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$DOSSIER/absent"
demarrer_app
attendre_minuteries 200 || echouer "le programme ne répond plus"
[ "$(carte "$PONT")" = 0 ] || echouer "sans bus à l'adresse donnée, le pont est chargé"
fermer_sans_message "bus absent"
echo "ok: à une adresse où nul bus n'écoute, rien du pont, aucun message"
bus_de_session

# The switch on before the start.
interrupteur true
demarrer_app
xdotool windowfocus --sync "$FENETRE"
/usr/bin/python3 "$(dirname "$0")/lecteur_ecran.py" || echouer "vue du lecteur d'écran"
[ "$(modules_bus)" -gt 0 ] || echouer "le module en marche n'apparaît pas dans la mémoire du programme"
fermer_sans_message

# No address, but the usual socket in the runtime folder, whose name must be
# escaped in a D-Bus address: the switch is read there too.
[[ $adresse == unix:path=* ]] || echouer "adresse du bus de session inattendue : $adresse"
chemin=${adresse#unix:path=}
mkdir -p "$DOSSIER/run time, é=1"
ln -s "${chemin%%,*}" "$DOSSIER/run time, é=1/bus"
sans_adresse "$DOSSIER/run time, é=1"
demarrer_app
for _ in $(seq 1 50); do [ "$(carte 'vornicelle-acces')" -gt 0 ] && break; sleep 0.1; done
[ "$(carte 'vornicelle-acces')" -gt 0 ] || echouer "par la socket du dossier d'exécution, l'interrupteur allumé n'est pas lu"
fermer_sans_message
echo "ok: l'interrupteur lu par la socket du dossier d'exécution"
bus_de_session

# The switch off at the start, turned on while the program runs.
interrupteur false
demarrer_app
sleep 1
present() { /usr/bin/python3 -c '
import pyatspi, sys
sys.exit(0 if any(a is not None and a.name == "Vornicelle" for a in pyatspi.Registry.getDesktop(0)) else 1)'; }
present && echouer "le programme est sur le bus, l'interrupteur éteint"
# Switch off: only the switch's watch and libdbus are there, none of the
# bridge's libraries.
[ "$(carte 'vornicelle-interrupteur')" -gt 0 ] || echouer "interrupteur éteint, sa veille n'est pas chargée"
[ "$(carte "$PONT")" = 0 ] || echouer "interrupteur éteint, le pont est chargé : $(grep -Eo "$PONT[^ ]*" "/proc/$APP_PID/maps" | sort -u | tr '\n' ' ')"
interrupteur true
for _ in $(seq 1 50); do present && break; sleep 0.1; done
present || echouer "l'interrupteur allumé pendant qu'il tourne, le programme n'apparaît pas"
[ "$(carte 'vornicelle-acces')" -gt 0 ] || echouer "le pont en marche n'apparaît pas dans la mémoire du programme"
echo "ok: absent du bus l'interrupteur éteint, présent dès qu'il s'allume"
fermer_sans_message
