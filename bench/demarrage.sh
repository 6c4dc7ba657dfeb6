#!/bin/bash
# Start-up benchmark: the program against a plain wish script that builds the
# same window (bench/fenetre_equivalente.tcl), under Xvfb, in a fresh HOME.
#
#   bench/demarrage.sh [--brut] [PROGRAM] [ROUNDS]
#     PROGRAM  default build/src/app/vornicelle
#     ROUNDS   measured rounds, default 21, after ECHAUFFEMENT warm-up
#              rounds (default 2) whose samples are dropped
#     --brut   also print every sample
#   MESURE=path of the measuring tool (default: bench/mesure_demarrage in
#          the program's build folder)
#
# Each round runs both sides once, in turn, the side that goes first
# alternating from round to round. Each run gives one sample from
# mesure_demarrage: time to the window mapped, time to the window drawn
# (pixels stable), peak RSS, dirty memory (Pss_Dirty), PSS and processor time
# to the window drawn (these three summed over the program and the helper
# process it starts). The program's own output goes to a log, never into the
# samples; a sample that is not exactly six numbers of the measurement's
# form, or a run that gives none, makes the script fail once the rounds are
# done, as do unequal counts.
#
# Prints the medians of each side, the median of the per-round ratios
# (program / wish) of the two times and of the processor time, and of the
# per-round differences of private memory, with the date, the load and the
# build type. The processor time holds on a busy machine, where the two
# wall-clock times wait for a processor as well.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
source "$racine/bench/commun.sh"
brut=0
if [ "${1:-}" = "--brut" ]; then brut=1; shift; fi
programme=$(realpath -m "${1:-$racine/build/src/app/vornicelle}")
tours=${2:-21}
echauffement=${ECHAUFFEMENT:-2}
[ -x "$programme" ] || { echo "$programme : programme introuvable" >&2; exit 1; }
# The build folder the program comes from: its build type, and the default
# measuring tool built beside it.
trouver_mesure "$programme"
[[ "$tours" =~ ^[1-9][0-9]*$ ]] || { echo "nombre de tours invalide : $tours" >&2; exit 2; }

args=("$programme" "$tours")
[ $brut -eq 1 ] && args=(--brut "${args[@]}")
sous_xvfb "$0" "${args[@]}"

# A program just built still has pages waiting to be written out, which
# smaps counts as dirty, in its private memory: write them out first.
sync
dossier=$(mktemp -d)
trap 'rm -rf "$dossier"' EXIT
mkdir "$dossier/maison"
cd "$dossier/maison"
export HOME="$dossier/maison"
tcl="$racine/bench/fenetre_equivalente.tcl"

# One sample of side $1 ("vornicelle" or "wish") in round $2, appended to
# echantillons.txt as "round side six-numbers"; anything else is counted.
forme='^[0-9]+\.[0-9]{2} [0-9]+\.[0-9]{2} [0-9]+ [0-9]+ [0-9]+ [0-9]+\.[0-9]{2}$'
mauvais=0
un_passage() {
  local cote=$1 tour=$2 sortie
  if [ "$cote" = vornicelle ]; then
    sortie=$("$mesure" -j "$dossier/journal-vornicelle.txt" "$programme" 2>>"$dossier/erreurs.txt") || true
  else
    sortie=$("$mesure" -j "$dossier/journal-wish.txt" wish "$tcl" 2>>"$dossier/erreurs.txt") || true
  fi
  if [[ "$sortie" =~ $forme ]]; then
    [ "$tour" -gt 0 ] && echo "$tour $cote $sortie" >> "$dossier/echantillons.txt"
  else
    mauvais=$((mauvais + 1))
    printf 'tour %s, %s : pas une mesure : %q\n' "$tour" "$cote" "$sortie" >> "$dossier/erreurs.txt"
  fi
  return 0
}

: > "$dossier/echantillons.txt"
for tour in $(seq $((1 - echauffement)) "$tours"); do
  if [ $(((tour + echauffement) % 2)) -eq 0 ]; then
    un_passage vornicelle "$tour"; un_passage wish "$tour"
  else
    un_passage wish "$tour"; un_passage vornicelle "$tour"
  fi
done

n_prog=$(awk '$2 == "vornicelle"' "$dossier/echantillons.txt" | wc -l)
n_wish=$(awk '$2 == "wish"' "$dossier/echantillons.txt" | wc -l)

type=$(type_construction)
echo "date : $(date '+%Y-%m-%d %H:%M %Z') ; charge : $(cut -d' ' -f1-3 /proc/loadavg) sur $(nproc) cœurs ; construction : ${type:-sans type}"
echo "programme : $programme"
echo "échantillons : $n_prog vornicelle, $n_wish wish ($tours tours après $echauffement d'échauffement)"
if [ -s "$dossier/journal-vornicelle.txt" ]; then
  echo "journal du programme (hors mesures) : $(wc -l < "$dossier/journal-vornicelle.txt") lignes, dont « $(head -n 1 "$dossier/journal-vornicelle.txt") »"
fi
if [ $brut -eq 1 ]; then
  echo "tour côté carte_ms dessin_ms rss_max_kB prive_kB pss_kB cpu_ms"
  cat "$dossier/echantillons.txt"
fi

awk '
function mediane(tab, n,    i, j, t) {
  for (i = 2; i <= n; i++) { t = tab[i]; for (j = i - 1; j >= 1 && tab[j] > t; j--) tab[j + 1] = tab[j]; tab[j + 1] = t }
  return (n % 2) ? tab[(n + 1) / 2] : (tab[n / 2] + tab[n / 2 + 1]) / 2
}
{ for (k = 1; k <= 6; k++) v[$1, $2, k] = $(k + 2); tour[$1] = 1 }
END {
  split("vornicelle wish", cotes, " ")
  for (c = 1; c <= 2; c++) for (k = 1; k <= 6; k++) {
    n = 0; delete a
    for (t in tour) if ((t, cotes[c], k) in v) a[++n] = v[t, cotes[c], k]
    m[c, k] = n ? mediane(a, n) : 0
  }
  for (k = 1; k <= 6; k++) {
    if (k > 2 && k < 6) continue
    n = 0; delete a
    for (t in tour) if ((t, "vornicelle", k) in v && (t, "wish", k) in v && v[t, "wish", k] > 0)
      a[++n] = v[t, "vornicelle", k] / v[t, "wish", k]
    r[k] = n ? mediane(a, n) : 0
  }
  n = 0; delete a
  for (t in tour) if ((t, "vornicelle", 4) in v && (t, "wish", 4) in v) a[++n] = v[t, "vornicelle", 4] - v[t, "wish", 4]
  ecart = n ? mediane(a, n) : 0
  printf "%-12s %11s %12s %13s %11s %9s %9s\n", "médianes", "carte (ms)", "dessin (ms)", "RSS max (Mo)", "privé (Mo)", "PSS (Mo)", "CPU (ms)"
  for (c = 1; c <= 2; c++)
    printf "%-12s %11.1f %12.1f %13.1f %11.2f %9.1f %9.1f\n", cotes[c], m[c, 1], m[c, 2], m[c, 3] / 1024, m[c, 4] / 1024, m[c, 5] / 1024, m[c, 6]
  printf "rapport par tour (médiane) : CPU %.2f ; carte %.2f ; dessin %.2f ; écart de mémoire privée %+.2f Mo\n", r[6], r[1], r[2], ecart / 1024
}' "$dossier/echantillons.txt"

if [ "$mauvais" -gt 0 ] || [ "$n_prog" -ne "$n_wish" ] || [ "$n_prog" -ne "$tours" ]; then
  echo "ÉCHEC : $mauvais passage(s) sans mesure valable, $n_prog contre $n_wish échantillons pour $tours tours" >&2
  cat "$dossier/erreurs.txt" >&2
  exit 1
fi
