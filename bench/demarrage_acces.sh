#!/bin/bash
# Start-up with and without the accessibility bridge, side by side: each
# round starts every variant once, in an order that turns from round to
# round, in one D-Bus session with Debian's accessibility bus launcher.
#
#   bench/demarrage_acces.sh PROGRAM [BEFORE] [ROUNDS]
#     PROGRAM  the program to measure
#     BEFORE   optional: an earlier build of the program, measured without
#              a session bus beside PROGRAM without one
#     ROUNDS   default 15, after 2 warm-up rounds
#
# Variants: "avant" (BEFORE, no session bus), "sans_bus" (no session bus:
# nothing of the bridge is loaded), "eteint" (a session bus, the switch
# off: once the window is drawn, only the switch's small module is loaded,
# and waits), "allume" (the switch on: the bridge module is loaded too, and
# shows the window on the accessibility bus).
# Each sample is one line of mesure_demarrage (times to the window mapped
# and drawn, peak RSS, dirty memory, PSS, processor time by the end of the
# drawing's quiet period, which the modules' loading falls within). Prints
# every sample, then each variant's medians, with the date, the load and
# the build type.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
source "$racine/bench/commun.sh"
source "$racine/tests/support/interrupteur_accessibilite.sh"
programme=$(realpath -m "${1:?programme}")
avant=${2:+$(realpath -m "$2")}
tours=${3:-15}
trouver_mesure "$programme"
if [ -z "${VORNICELLE_SESSION_DBUS:-}" ]; then
  export VORNICELLE_SESSION_DBUS=1
  exec dbus-run-session -- bash "$0" "$@"
fi
sous_xvfb "$0" "$@"

sync
dossier=$(mktemp -d)
/usr/libexec/at-spi-bus-launcher >/dev/null 2>&1 &
lanceur=$!
trap 'kill $lanceur 2>/dev/null; rm -rf "$dossier"' EXIT
mkdir "$dossier/maison"
cd "$dossier/maison"
export HOME="$dossier/maison"
interrupteur() { interrupteur_accessibilite "$1" || { echo "le lanceur du bus d'accessibilité ne répond pas" >&2; exit 1; }; }
sans_bus=(env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$dossier/sans-bus")
variantes=(sans_bus eteint allume)
[ -n "$avant" ] && variantes=(avant "${variantes[@]}")
forme='^[0-9]+\.[0-9]{2} [0-9]+\.[0-9]{2} [0-9]+ [0-9]+ [0-9]+ [0-9]+\.[0-9]{2}$'
passage() {
  local v=$1 tour=$2 sortie
  case $v in
    avant) sortie=$("${sans_bus[@]}" "$mesure" -j "$dossier/journal.txt" "$avant" 2>>"$dossier/erreurs.txt") || true ;;
    sans_bus) sortie=$("${sans_bus[@]}" "$mesure" -j "$dossier/journal.txt" "$programme" 2>>"$dossier/erreurs.txt") || true ;;
    eteint) interrupteur false; sortie=$("$mesure" -j "$dossier/journal.txt" "$programme" 2>>"$dossier/erreurs.txt") || true ;;
    allume) interrupteur true; sortie=$("$mesure" -j "$dossier/journal.txt" "$programme" 2>>"$dossier/erreurs.txt") || true ;;
  esac
  if [[ "$sortie" =~ $forme ]]; then
    [ "$tour" -gt 0 ] && echo "$tour $v $sortie" >> "$dossier/echantillons.txt"
  else
    echo "tour $tour, $v : pas une mesure : $sortie" >&2
  fi
  return 0
}
: > "$dossier/echantillons.txt"
n=${#variantes[@]}
for tour in $(seq -1 "$tours"); do
  for k in $(seq 0 $((n - 1))); do
    passage "${variantes[$(((tour + 2 + k) % n))]}" "$tour"
  done
done
echo "date : $(date '+%Y-%m-%d %H:%M %Z') ; charge : $(cut -d' ' -f1-3 /proc/loadavg) sur $(nproc) cœurs ; construction : $(type_construction)"
echo "programme : $programme${avant:+ ; avant : $avant}"
echo "tour variante carte_ms dessin_ms rss_max_kB prive_kB pss_kB cpu_ms"
cat "$dossier/echantillons.txt"
echo "médianes :"
for v in "${variantes[@]}"; do
  awk -v v="$v" '
    function mediane(t, n,   i, j, x) { for (i = 2; i <= n; i++) { x = t[i]; for (j = i - 1; j >= 1 && t[j] > x; j--) t[j + 1] = t[j]; t[j + 1] = x }
                                       return (n % 2) ? t[(n + 1) / 2] : (t[n / 2] + t[n / 2 + 1]) / 2 }
    $2 == v { n++; for (k = 1; k <= 6; k++) c[k, n] = $(k + 2) }
    END { printf "%-9s n=%d", v, n; split("carte dessin rss_max prive pss cpu", nom, " ")
          for (k = 1; k <= 6; k++) { delete a; for (i = 1; i <= n; i++) a[i] = c[k, i]; printf " %s=%s", nom[k], mediane(a, n) }
          print "" }' "$dossier/echantillons.txt"
done
