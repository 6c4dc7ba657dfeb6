#!/bin/bash
# Builds the libFuzzer targets of fuzz/ with clang (in build-fuzz/) and runs
# each for the given number of seconds, both at once. Fails on any crash,
# leak, undefined behaviour, input slower than a second or memory blow-up.
#   scripts/fuzz.sh SECONDS
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
duree=${1:?usage: scripts/fuzz.sh SECONDS}
build="$racine/build-fuzz"
travail="$racine/fuzz-corpus"

mkdir -p "$build"
# The configure step's output is kept, and shown whole when it fails.
cmake -S "$racine" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNICELLE_FUZZ=ON -DVORNICELLE_WERROR=ON \
  -DVORNICELLE_TESTS=OFF -DVORNICELLE_BENCH=OFF >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log" >&2; echo "ÉCHEC : la configuration de $build" >&2; exit 1; }
cmake --build "$build" -j2 --target fuzz_evaluer fuzz_lire_nombre

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
declare -A pids
for cible in evaluer lire_nombre; do
  mkdir -p "$travail/$cible"
  "$build/fuzz/fuzz_$cible" "$travail/$cible" "$racine/fuzz/seeds/$cible" \
    -dict="$racine/fuzz/$cible.dict" -max_total_time="$duree" -timeout=1 \
    -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$travail/$cible-" >"$travail/$cible.log" 2>&1 &
  pids[$cible]=$!
done

echec=0
for cible in evaluer lire_nombre; do
  if wait "${pids[$cible]}"; then etat=ok; else etat=ÉCHEC; echec=1; fi
  echo "fuzz_$cible: $etat"
  grep -E '^#[0-9]+\s+DONE|^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb|slowest_unit_time_sec|new_units_added)|^Done' \
    "$travail/$cible.log" || true
  if [ "$etat" != ok ]; then
    grep -E 'ERROR|SUMMARY|artifact|Test unit written' "$travail/$cible.log" | head -20 || true
  fi
done
exit $echec
