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
# Three sides: "vornicelle", the program, which keeps the compose table it
# compiles in its own cache folder; "wish", the script in a plain wish,
# which compiles the table at every start as libX11 does without a cache;
# "wish_cache", the same script with XCOMPOSECACHE pointed at a cache folder
# of its own, which it writes at its first start and reads back after, as
# the program does. The warm-up rounds write both caches. Each round runs
# the three sides once, one after the other, the side that goes first
# turning from round to round. Each run gives one sample from
# mesure_demarrage: time to the window mapped, time to the window drawn
# (pixels stable), peak RSS, dirty memory (Pss_Dirty), PSS and processor time
# to the window drawn (these three summed over the program and the helper
# process it starts). The program's own output goes to a log, never into the
# samples; a sample that is not exactly six numbers of the measurement's
# form, or a run that gives none, makes the script fail once the rounds are
# done, as do unequal counts.
#
# The caller's environment is left out (conditions_du_banc in
# bench/commun.sh), and the X server is an Xvfb of its own at 96 dpi.
# libX11 never gives root a compose cache: run it as an ordinary user (it
# says so otherwise).
#
# Prints the medians of each side, and for each of the two wish sides the
# median of the per-round ratios (program / that side) of the two times and
# of the processor time, and of the per-round differences of private
# memory; then each side's least processor time and their ratios, with the
# date, the load at the start and at the end, the user and the build type.
# The processor time holds on a busy machine better than the two
# wall-clock times, which wait for a processor as well; but on a shared
# virtual machine a start's processor time is now and then half as long
# again as the same start's a moment before (another guest on the same
# core, say), whichever side it is, and a long start is caught more often
# than a short one. The median of the per-round ratios moves with how
# often that happens while the run lasts (by 0.1 from one run to the next);
# the least processor time of each side over its rounds is the start
# undisturbed, which nothing makes shorter, and the ratio of those minima
# is the figure that holds from run to run.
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
conditions_du_banc
sous_xvfb "$0" "${args[@]}"
charge_debut=$(cut -d' ' -f1-3 /proc/loadavg)

# A program just built still has pages waiting to be written out, which
# smaps counts as dirty, in its private memory: write them out first.
sync
dossier=$(mktemp -d)
trap 'rm -rf "$dossier"' EXIT
mkdir "$dossier/maison"
cd "$dossier/maison"
export HOME="$dossier/maison"
tcl="$racine/bench/fenetre_equivalente.tcl"
# wish_cache's compose cache, made as libX11 wants it: the user's, and
# written by nobody else.
mkdir -m 700 "$dossier/cache-wish"

# One sample of side $1 ("vornicelle", "wish" or "wish_cache") in round $2,
# appended to echantillons.txt as "round side six-numbers"; anything else
# is counted.
forme='^[0-9]+\.[0-9]{2} [0-9]+\.[0-9]{2} [0-9]+ [0-9]+ [0-9]+ [0-9]+\.[0-9]{2}$'
mauvais=0
un_passage() {
  local cote=$1 tour=$2 sortie
  case $cote in
    vornicelle) sortie=$("$mesure" -j "$dossier/journal-vornicelle.txt" "$programme" 2>>"$dossier/erreurs.txt") || true ;;
    wish) sortie=$("$mesure" -j "$dossier/journal-wish.txt" wish "$tcl" 2>>"$dossier/erreurs.txt") || true ;;
    wish_cache) sortie=$(XCOMPOSECACHE="$dossier/cache-wish" "$mesure" -j "$dossier/journal-wish.txt" wish "$tcl" \
                           2>>"$dossier/erreurs.txt") || true ;;
  esac
  if [[ "$sortie" =~ $forme ]]; then
    [ "$tour" -gt 0 ] && echo "$tour $cote $sortie" >> "$dossier/echantillons.txt"
  else
    mauvais=$((mauvais + 1))
    printf 'tour %s, %s : pas une mesure : %q\n' "$tour" "$cote" "$sortie" >> "$dossier/erreurs.txt"
  fi
  return 0
}

: > "$dossier/echantillons.txt"
cotes=(vornicelle wish wish_cache)
for tour in $(seq $((1 - echauffement)) "$tours"); do
  premier=$(((tour + echauffement) % 3))
  for i in 0 1 2; do un_passage "${cotes[(premier + i) % 3]}" "$tour"; done
done

n_prog=$(awk '$2 == "vornicelle"' "$dossier/echantillons.txt" | wc -l)
n_wish=$(awk '$2 == "wish"' "$dossier/echantillons.txt" | wc -l)
n_cache=$(awk '$2 == "wish_cache"' "$dossier/echantillons.txt" | wc -l)

type=$(type_construction)
echo "date : $(date '+%Y-%m-%d %H:%M %Z') ; charge au début : $charge_debut ; à la fin : $(cut -d' ' -f1-3 /proc/loadavg) sur $(nproc) cœurs ; construction : ${type:-sans type} ; utilisateur : $(id -un) ; LC_ALL=$LC_ALL"
[ "$(id -u)" -ne 0 ] ||
  echo "attention : sous root, libX11 n'écrit ni ne lit aucun cache de composition ; les trois côtés compilent la table à chaque démarrage" >&2
echo "programme : $programme"
echo "caches de composition : vornicelle $(find "$HOME/.cache/vornicelle/compose" -type f 2>/dev/null | wc -l) fichier(s), wish_cache $(find "$dossier/cache-wish" -type f | wc -l) fichier(s)"
echo "échantillons : $n_prog vornicelle, $n_wish wish, $n_cache wish_cache ($tours tours après $echauffement d'échauffement)"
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
# The program against side `ref`, round by round: the medians of the ratios
# of the two times and the processor time, and of the private memory
# difference.
function rapports(ref, titre,    k, n, t, a, r) {
  for (k = 1; k <= 6; k++) {
    if (k > 2 && k < 6) continue
    n = 0; delete a
    for (t in tour) if ((t, "vornicelle", k) in v && (t, ref, k) in v && v[t, ref, k] > 0)
      a[++n] = v[t, "vornicelle", k] / v[t, ref, k]
    r[k] = n ? mediane(a, n) : 0
  }
  n = 0; delete a
  for (t in tour) if ((t, "vornicelle", 4) in v && (t, ref, 4) in v) a[++n] = v[t, "vornicelle", 4] - v[t, ref, 4]
  printf "%s : CPU %.2f ; carte %.2f ; dessin %.2f ; écart de mémoire privée %+.2f Mo\n", titre, r[6], r[1], r[2], (n ? mediane(a, n) : 0) / 1024
}
{ for (k = 1; k <= 6; k++) v[$1, $2, k] = $(k + 2); tour[$1] = 1 }
END {
  split("vornicelle wish wish_cache", cotes, " ")
  printf "%-12s %11s %12s %13s %11s %9s %9s\n", "médianes", "carte (ms)", "dessin (ms)", "RSS max (Mo)", "privé (Mo)", "PSS (Mo)", "CPU (ms)"
  for (c = 1; c <= 3; c++) {
    for (k = 1; k <= 6; k++) {
      n = 0; delete a
      for (t in tour) if ((t, cotes[c], k) in v) a[++n] = v[t, cotes[c], k]
      m[k] = n ? mediane(a, n) : 0
    }
    printf "%-12s %11.1f %12.1f %13.1f %11.2f %9.1f %9.1f\n", cotes[c], m[1], m[2], m[3] / 1024, m[4] / 1024, m[5] / 1024, m[6]
  }
  rapports("wish", "rapport par tour (médiane)")
  rapports("wish_cache", "rapport à wish_cache (médiane)")
  for (c = 1; c <= 3; c++) {
    mini[c] = -1
    for (t in tour) if ((t, cotes[c], 6) in v && (mini[c] < 0 || v[t, cotes[c], 6] < mini[c])) mini[c] = v[t, cotes[c], 6]
  }
  printf "CPU minimal (ms) : vornicelle %.1f ; wish %.1f ; wish_cache %.1f\n", mini[1], mini[2], mini[3]
  printf "rapport des CPU minimaux : %.2f à wish ; %.2f à wish_cache\n", (mini[2] > 0 ? mini[1] / mini[2] : 0), (mini[3] > 0 ? mini[1] / mini[3] : 0)
}' "$dossier/echantillons.txt"

if [ "$mauvais" -gt 0 ] || [ "$n_prog" -ne "$tours" ] || [ "$n_wish" -ne "$tours" ] || [ "$n_cache" -ne "$tours" ]; then
  echo "ÉCHEC : $mauvais passage(s) sans mesure valable, $n_prog, $n_wish et $n_cache échantillons pour $tours tours" >&2
  cat "$dossier/erreurs.txt" >&2
  exit 1
fi
