#!/bin/bash
# Installs what is missing, builds everything and runs every test: the
# normal build, then the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then a short fuzzing pass.
#   --rapide   the normal build only
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
rapide=0
[ "${1:-}" = "--rapide" ] && rapide=1

bash "$racine/scripts/deps.sh"
jobs=$(nproc)

total=0
construire_et_tester() {
  local dossier=$1; shift
  cmake -S "$racine" -B "$dossier" "$@" >/dev/null
  cmake --build "$dossier" -j"$jobs"
  ctest --test-dir "$dossier" --output-on-failure -j"$jobs" | tee "$dossier/ctest.log"
  total=$((total + $(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$dossier/ctest.log" | tail -n 1)))
}

echo "=== Tests ==="
construire_et_tester "$racine/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNICELLE_BENCH=ON \
  -DVORNICELLE_TEST_PAQUET=$((1 - rapide))

if [ $rapide -eq 0 ]; then
  echo "=== Tests sous AddressSanitizer et UndefinedBehaviorSanitizer ==="
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS=suppressions="$racine/tests/lsan.supp":print_suppressions=0
  construire_et_tester "$racine/build-asan" -DCMAKE_BUILD_TYPE=Debug -DVORNICELLE_SANITIZE=ON -DVORNICELLE_BENCH=OFF
  if [ -x "$racine/scripts/fuzz.sh" ]; then
    echo "=== Fuzzing court ==="
    bash "$racine/scripts/fuzz.sh" 30
  fi
fi

# Every ctest run above stopped the script at its first failure.
echo "Total: $total passed, 0 failed"
