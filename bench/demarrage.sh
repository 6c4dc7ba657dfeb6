#!/bin/bash
# Start-up benchmark: medians over interleaved runs, under Xvfb, of the time
# from exec to the main window being mapped and of the peak RSS, for the
# program and for a plain wish script that builds the same window.
#   bench/demarrage.sh [PROGRAM] [RUNS]     (default: build/src/app/vornicelle, 11)
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
programme=$(realpath "${1:-$racine/build/src/app/vornicelle}")
tours=${2:-11}
mesure=$(realpath "${MESURE:-$racine/build/bench/mesure_demarrage}")
[ -x "$mesure" ] || { echo "construisez d'abord la cible mesure_demarrage" >&2; exit 1; }

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$programme" "$tours"
fi

dossier=$(mktemp -d)
trap 'rm -rf "$dossier"' EXIT
cd "$dossier"
export HOME="$dossier"
: > prog.txt; : > wish.txt
for _ in $(seq 1 "$tours"); do
  "$mesure" "$programme" >> prog.txt
  "$mesure" wish "$racine/bench/fenetre_equivalente.tcl" >> wish.txt
done

mediane() { sort -n | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
pt=$(cut -d' ' -f1 prog.txt | mediane); pm=$(cut -d' ' -f2 prog.txt | mediane)
wt=$(cut -d' ' -f1 wish.txt | mediane); wm=$(cut -d' ' -f2 wish.txt | mediane)
printf '%-12s %14s %14s\n' "" "fenêtre (ms)" "RSS max (kB)"
printf '%-12s %14s %14s\n' "vornicelle" "$pt" "$pm"
printf '%-12s %14s %14s\n' "wish" "$wt" "$wm"
awk -v a="$pt" -v b="$wt" -v m="$pm" 'BEGIN {printf "rapport de temps %.2f ; RSS max %.1f Mo\n", a / b, m / 1024}'
