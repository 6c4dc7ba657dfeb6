#!/bin/bash
# Instructions to the window drawn, the program against a plain wish script
# that builds the same window (bench/fenetre_equivalente.tcl), in a plain
# wish ("wish") and in a wish given a compose cache folder of its own
# ("wish_cache", XCOMPOSECACHE, as bench/demarrage.sh does), counted by
# valgrind's callgrind in the main process (the sound helper, started by
# exec, is not followed), under Xvfb at 96 dpi. Unlike times, the counts
# hardly move on a busy machine.
#
#   bench/instructions.sh [PROGRAM] [ROUNDS]
#     PROGRAM  default build/src/app/vornicelle
#     ROUNDS   default 3; each round runs the three sides, in turn, the
#              side that goes first turning, in a fresh HOME each
#   MESURE=path of the measuring tool (default: bench/mesure_demarrage in
#          the program's build folder)
#
# Each side starts twice in its HOME: "premier", the first start (where the
# program, and wish_cache, write their compose cache, for a user who is
# not root),
# then "suivant", a later start. The run stops once the window has been
# still for 3 s (valgrind slows a start thirty-fold or so), and the count
# is callgrind's total for the whole run: the program then waits for
# events and runs nothing.
#
# Prints one raw row per run: round, side, start, total instructions, then
# the inclusive count (callgrind_annotate) of three parts of a start: the
# dynamic loader (_dl_start: loading and relocating the libraries), the
# three input methods that Tk_Init opens (XOpenIM, where libX11 reads the
# compose table), and seeding the die (__gmp_randseed). (Functions that
# recurse, such as Tk_Init or main, are left out: callgrind_annotate counts
# them more than once.) Then the medians of each side and the per-round
# ratios of the totals (program / wish, program / wish_cache).
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
source "$racine/bench/commun.sh"
programme=$(realpath -m "${1:-$racine/build/src/app/vornicelle}")
tours=${2:-3}
[ -x "$programme" ] || { echo "$programme : programme introuvable" >&2; exit 1; }
[[ "$tours" =~ ^[1-9][0-9]*$ ]] || { echo "nombre de tours invalide : $tours" >&2; exit 2; }
command -v valgrind >/dev/null && command -v callgrind_annotate >/dev/null ||
  { echo "valgrind absent (paquet valgrind)" >&2; exit 1; }
trouver_mesure "$programme"

conditions_du_banc
sous_xvfb "$0" "$programme" "$tours"

dossier=$(mktemp -d)
trap 'rm -rf "$dossier"' EXIT
tcl="$racine/bench/fenetre_equivalente.tcl"
parties=(_dl_start XOpenIM __gmp_randseed)

# One run of side $1, start $2, round $3, in HOME $4: appends a raw row.
une_fois() {
  local cote=$1 quand=$2 tour=$3 maison=$4 sortie="$dossier/cg.$1.$2.$3"
  local cmd=(valgrind --tool=callgrind --callgrind-out-file="$sortie" --trace-children=no)
  local env=(env)
  case $cote in
    vornicelle) cmd+=("$programme") ;;
    wish) cmd+=(wish "$tcl") ;;
    wish_cache) cmd+=(wish "$tcl"); env+=(XCOMPOSECACHE="$maison/cache-wish") ;;
  esac
  if ! (cd "$maison" && HOME="$maison" "${env[@]}" "$mesure" -q 3000 -j "$dossier/journal.txt" "${cmd[@]}" \
        > "$dossier/mesure.txt" 2>>"$dossier/erreurs.txt") || [ ! -s "$sortie" ]; then
    echo "ÉCHEC : tour $tour, $cote ($quand) : pas de compte" >&2
    cat "$dossier/erreurs.txt" >&2
    exit 1
  fi
  local total ligne
  total=$(sed -n 's/^totals: \([0-9]*\).*/\1/p' "$sortie")
  callgrind_annotate --inclusive=yes --threshold=100 "$sortie" > "$dossier/annote.txt" 2>/dev/null
  ligne="$tour $cote $quand $total"
  for f in "${parties[@]}"; do
    ligne+=" $(awk -v f="$f" '
      { gsub(",", "", $1) }
      $1 ~ /^[0-9]+$/ { n = $0; sub(/^[^:]*:/, "", n); sub(/ .*/, "", n); if (n == f) s += $1 }
      END { print s + 0 }' "$dossier/annote.txt")"
  done
  echo "$ligne" >> "$dossier/lignes.txt"
}

: > "$dossier/lignes.txt"
for tour in $(seq 1 "$tours"); do
  cotes=(vornicelle wish wish_cache)
  for i in 0 1 2; do
    cote=${cotes[(tour + i) % 3]}
    maison="$dossier/maison-$cote-$tour"
    mkdir "$maison"
    mkdir -m 700 "$maison/cache-wish"
    une_fois "$cote" premier "$tour" "$maison"
    une_fois "$cote" suivant "$tour" "$maison"
  done
done

type=$(type_construction)
echo "date : $(date '+%Y-%m-%d %H:%M %Z') ; charge : $(cut -d' ' -f1-3 /proc/loadavg) sur $(nproc) cœurs ; construction : ${type:-sans type} ; utilisateur : $(id -un)"
echo "programme : $programme"
echo "tour côté départ total ${parties[*]}"
cat "$dossier/lignes.txt"
awk -v parties="${parties[*]}" '
function mediane(tab, n,    i, j, t) {
  for (i = 2; i <= n; i++) { t = tab[i]; for (j = i - 1; j >= 1 && tab[j] > t; j--) tab[j + 1] = tab[j]; tab[j + 1] = t }
  return (n % 2) ? tab[(n + 1) / 2] : (tab[n / 2] + tab[n / 2 + 1]) / 2
}
{ for (k = 4; k <= NF; k++) v[$1, $2, $3, k] = $k; tour[$1] = 1; nf = NF }
END {
  split(parties, noms, " ")
  printf "médianes (millions d instructions)\n%-10s %-8s %9s", "côté", "départ", "total"
  for (k = 5; k <= nf; k++) printf " %14s", noms[k - 4]
  printf "\n"
  split("vornicelle wish wish_cache", cotes, " "); split("premier suivant", quands, " ")
  for (c = 1; c <= 3; c++) for (q = 1; q <= 2; q++) {
    printf "%-10s %-8s", cotes[c], quands[q]
    for (k = 4; k <= nf; k++) {
      n = 0; delete a
      for (t in tour) a[++n] = v[t, cotes[c], quands[q], k]
      printf (k == 4 ? " %9.1f" : " %14.1f"), mediane(a, n) / 1e6
    }
    printf "\n"
  }
  for (c = 2; c <= 3; c++) for (q = 1; q <= 2; q++) {
    n = 0; delete a
    for (t in tour) a[++n] = v[t, "vornicelle", quands[q], 4] / v[t, cotes[c], quands[q], 4]
    printf "rapport des totaux par tour (médiane) à %s, départ %s : %.3f\n", cotes[c], quands[q], mediane(a, n)
  }
}' "$dossier/lignes.txt"
