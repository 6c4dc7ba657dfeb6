#!/bin/bash
# Installs what is missing, builds everything and runs every test: the
# normal build, then the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then a short fuzzing pass. Every stage runs,
# whatever the one before gave; the script fails if any test failed.
#   --rapide   the normal build only (no package test, no sanitizers, no fuzzing)
#   --tk9      on Tcl/Tk 9.0 instead of 8.6 (Debian 13 and later), in build
#              folders of their own (build-test-tk9, build-asan-tk9)
# Meant to be run as yourself: the package test installs through sudo.
# The last line is "Total: N passed, N failed, N skipped"; a skipped test
# (it needs root, or a tool the machine lacks) is never counted as passed.
set -uo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
rapide=0
tk9=()
suffixe=
version_tk=8.6
for a in "$@"; do
  case "$a" in
    --rapide) rapide=1 ;;
    --tk9) tk9=(--tk9); suffixe=-tk9; version_tk=9.0 ;;
    *) echo "usage : $0 [--rapide] [--tk9]" >&2; exit 2 ;;
  esac
done

bash "$racine/scripts/deps.sh" "${tk9[@]}" || { echo "Total: 0 passed, 1 failed, 0 skipped"; exit 1; }
jobs=$(nproc)

passes=0
echecs=0
sautes=0
noms_sautes=()
noms_echecs=()

# configurer DOSSIER OPTIONS...: cmake's configure step, its output kept in
# DOSSIER/configure.log and shown whole when it fails.
configurer() {
  local dossier=$1; shift
  mkdir -p "$dossier"
  if ! cmake -S "$racine" -B "$dossier" "$@" >"$dossier/configure.log" 2>&1; then
    cat "$dossier/configure.log" >&2
    echo "ÉCHEC : la configuration de $dossier (journal : $dossier/configure.log)" >&2
    return 1
  fi
}

# compter JOURNAL ÉTAPE: adds ctest's per-test results to the totals; the
# names of skipped and failed tests are kept with their stage.
compter() {
  local ligne nom
  while IFS= read -r ligne; do
    nom="$(sed -E 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) .*/\1/' <<<"$ligne") ($2)"
    case "$ligne" in
      *" Passed "*) passes=$((passes + 1)) ;;
      *"***Skipped "*) sautes=$((sautes + 1)); noms_sautes+=("$nom") ;;
      *) echecs=$((echecs + 1)); noms_echecs+=("$nom") ;;
    esac
  done < <(grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: ' "$1")
}

construire_et_tester() {
  local dossier=$1; shift
  # Warnings are errors here: a build that warns fails its stage.
  if ! configurer "$dossier" -DVORNICELLE_TK=$version_tk -DVORNICELLE_WERROR=ON "$@" ||
     ! cmake --build "$dossier" -j"$jobs"; then
    echecs=$((echecs + 1)); noms_echecs+=("construction de $(basename "$dossier")")
    return
  fi
  grep -m1 -o 'Tcl [0-9.]* and Tk [0-9.]*' "$dossier/configure.log" || true
  ctest --test-dir "$dossier" --output-on-failure -j"$jobs" | tee "$dossier/ctest.log"
  if ! grep -q 'tests failed out of' "$dossier/ctest.log"; then
    echecs=$((echecs + 1)); noms_echecs+=("ctest de $(basename "$dossier")")
  fi
  compter "$dossier/ctest.log" "$(basename "$dossier")"
}

echo "=== Tests ==="
construire_et_tester "$racine/build-test$suffixe" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNICELLE_BENCH=ON \
  -DVORNICELLE_TEST_PAQUET=$((1 - rapide))

if [ $rapide -eq 0 ]; then
  echo "=== Tests sous AddressSanitizer et UndefinedBehaviorSanitizer ==="
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS=suppressions="$racine/tests/lsan.supp":print_suppressions=0
  construire_et_tester "$racine/build-asan$suffixe" -DCMAKE_BUILD_TYPE=Debug -DVORNICELLE_SANITIZE=ON -DVORNICELLE_BENCH=OFF

  echo "=== Fuzzing court ==="
  # One line per fuzz target ("fuzz_evaluer: ok"); a failed build gives none.
  mkdir -p "$racine/build-fuzz"
  bash "$racine/scripts/fuzz.sh" 30 | tee "$racine/build-fuzz/fuzz.log"
  statut=${PIPESTATUS[0]}
  resultats=0
  while IFS=: read -r nom etat; do
    resultats=$((resultats + 1))
    if [ "$etat" = " ok" ]; then passes=$((passes + 1)); else echecs=$((echecs + 1)); noms_echecs+=("$nom"); fi
  done < <(grep '^fuzz_[a-z_]*: ' "$racine/build-fuzz/fuzz.log")
  if [ "$statut" -ne 0 ] && [ "$resultats" -eq 0 ]; then
    echecs=$((echecs + 1)); noms_echecs+=("fuzzing (construction)")
  fi
fi

echo
if [ ${#noms_sautes[@]} -gt 0 ]; then
  echo "Tests sautés (${#noms_sautes[@]}) ; la raison est dans leur sortie (ctest -V -R NOM) :"
  printf '  %s\n' "${noms_sautes[@]}"
fi
if [ ${#noms_echecs[@]} -gt 0 ]; then
  echo "Échecs (${#noms_echecs[@]}) :"
  printf '  %s\n' "${noms_echecs[@]}"
fi
echo "Total: $passes passed, $echecs failed, $sautes skipped"
[ "$echecs" -eq 0 ]
