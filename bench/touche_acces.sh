#!/bin/bash
# One key on a long display with the accessibility bridge on and off, side
# by side: each round starts bench_touche_acces once with the desktop's
# switch on and once with it off, in an order that turns from round to
# round, in one D-Bus session with Debian's accessibility bus launcher and
# a listener of the display's text events (as a screen reader registers
# them, so that the bridge's events go out on the bus).
#
#   bench/touche_acces.sh BENCH [ROUNDS] [KEYS]
#     BENCH   build/src/app/bench_touche_acces (beside the program's modules)
#     ROUNDS  default 5; KEYS: keys per size and process, default 3
#
# Prints every row ("tour touche VARIANT DIGITS WALL_MS CPU_MS"), then, per
# size, each variant's medians and the median of the rounds' ratios (on /
# off, CPU time), with the date, the load and the build type.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
source "$racine/bench/commun.sh"
source "$racine/tests/support/interrupteur_accessibilite.sh"
banc=$(realpath -m "${1:?banc}")
tours=${2:-5}
touches=${3:-3}
[ -x "$banc" ] || { echo "construisez d'abord la cible bench_touche_acces ($banc)" >&2; exit 1; }
construction=
d=$(dirname "$banc")
while [ "$d" != / ]; do
  if [ -f "$d/CMakeCache.txt" ]; then construction=$d; break; fi
  d=$(dirname "$d")
done
if [ -z "${VORNICELLE_SESSION_DBUS:-}" ]; then
  export VORNICELLE_SESSION_DBUS=1
  exec dbus-run-session -- bash "$0" "$@"
fi
sous_xvfb "$0" "$@"

dossier=$(mktemp -d)
/usr/libexec/at-spi-bus-launcher >/dev/null 2>&1 &
lanceur=$!
interrupteur_accessibilite true || { echo "le lanceur du bus d'accessibilité ne répond pas" >&2; exit 1; }
/usr/bin/python3 -c '
import pyatspi
pyatspi.Registry.registerEventListener(lambda e: None, "object:text-changed", "object:text-caret-moved")
pyatspi.Registry.start()' >/dev/null 2>&1 &
ecouteur=$!
trap 'kill $ecouteur $lanceur 2>/dev/null; rm -rf "$dossier"' EXIT
sleep 1
forme='^touche (allume|eteint) [0-9]+ [0-9]+\.[0-9]{3} [0-9]+\.[0-9]{3}$'
: > "$dossier/lignes.txt"
for tour in $(seq 1 "$tours"); do
  if [ $((tour % 2)) = 1 ]; then ordre=(true false); else ordre=(false true); fi
  for allume in "${ordre[@]}"; do
    interrupteur_accessibilite "$allume"
    { "$banc" "$touches" 2>>"$dossier/erreurs.txt" || echo "le banc a échoué ($?)"; } | while read -r ligne; do
      if [[ "$ligne" == "Erreur icône : "* ]]; then
        continue  # the scratch HOME has no icon
      elif [[ "$ligne" =~ $forme ]]; then
        echo "$tour $ligne" >> "$dossier/lignes.txt"
      else
        echo "tour $tour : pas une mesure : $ligne" >&2
      fi
    done
  done
done
echo "date : $(date '+%Y-%m-%d %H:%M %Z') ; charge : $(cut -d' ' -f1-3 /proc/loadavg) sur $(nproc) cœurs ; construction : $(type_construction)"
echo "banc : $banc ; $tours tours, $touches touches par taille et par processus"
echo "tour touche variante chiffres reel_ms cpu_ms"
cat "$dossier/lignes.txt"
[ -s "$dossier/erreurs.txt" ] && { echo "erreurs :"; cat "$dossier/erreurs.txt"; }
echo "médianes (réel, cpu) et médiane des rapports par tour (médiane du tour allumé / médiane du tour éteint, cpu) :"
awk '
  function mediane(t, n,   i, j, x) { for (i = 2; i <= n; i++) { x = t[i]; for (j = i - 1; j >= 1 && t[j] > x; j--) t[j + 1] = t[j]; t[j + 1] = x }
                                     return (n % 2) ? t[(n + 1) / 2] : (t[n / 2] + t[n / 2 + 1]) / 2 }
  { k = $3 " " $4; n[k]++; r[k, n[k]] = $5; c[k, n[k]] = $6
    kt = $3 " " $1 " " $4; nt[kt]++; ct[kt, nt[kt]] = $6; tailles[$4] = 1; tours[$1] = 1 }
  END {
    for (z in tailles) {
      for (v = 1; v <= 2; v++) {
        var = v == 1 ? "eteint" : "allume"; k = var " " z
        delete a; delete b
        for (i = 1; i <= n[k]; i++) { a[i] = r[k, i]; b[i] = c[k, i] }
        printf "%-6s %6s chiffres n=%d reel=%.3f cpu=%.3f\n", var, z, n[k], mediane(a, n[k]), mediane(b, n[k])
      }
      q = 0; delete rapports
      for (tr in tours) {
        ka = "allume " tr " " z; ke = "eteint " tr " " z
        if (!nt[ka] || !nt[ke]) continue
        delete a; delete b
        for (i = 1; i <= nt[ka]; i++) a[i] = ct[ka, i]
        for (i = 1; i <= nt[ke]; i++) b[i] = ct[ke, i]
        rapports[++q] = mediane(a, nt[ka]) / mediane(b, nt[ke])
      }
      printf "rapport %6s chiffres : %.3f (%d tours)\n", z, mediane(rapports, q), q
    }
  }' "$dossier/lignes.txt" | sort -k2,2n -s
