#!/bin/bash
# Installs what building and running need (apt-get through sudo, for that
# step alone), builds Vornicelle as the user who ran this script, installs it
# into build/prefix (where it finds its sound files) and starts it from the
# home directory (where the alarm keeps its state file).
#   --tk9   on Tcl/Tk 9.0 instead of 8.6 (Debian 13 and later), built in build-tk9
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
tk9=()
case "${1:-}" in
  "") ;;
  --tk9) tk9=(--tk9) ;;
  *) echo "usage : $0 [--tk9]" >&2; exit 2 ;;
esac
bash "$racine/scripts/deps.sh" lancer "${tk9[@]}"

# Started through sudo: the packages are in, now build and run as the user
# who asked, so that build/ stays theirs and an alarm lands in their queue.
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
  exec sudo -u "$SUDO_USER" -H -- bash "$racine/scripts/run.sh" "${tk9[@]}"
fi

# The configure and install steps are quiet when they work; when one fails,
# its whole output (CMake's own message) is shown.
calme() {
  local journal=$1; shift
  "$@" >"$journal" 2>&1 || { cat "$journal" >&2; echo "ÉCHEC : $* (journal : $journal)" >&2; exit 1; }
}
construction=$racine/build
version_tk=8.6
if [ ${#tk9[@]} -gt 0 ]; then construction=$racine/build-tk9; version_tk=9.0; fi
mkdir -p "$construction"
calme "$construction/configure.log" \
  cmake -S "$racine" -B "$construction" -DCMAKE_BUILD_TYPE=Release -DVORNICELLE_TESTS=OFF -DVORNICELLE_BENCH=OFF \
  -DVORNICELLE_TK=$version_tk
grep -m1 -o 'Tcl [0-9.]* and Tk [0-9.]*' "$construction/configure.log" || true
# Everything the install step installs (the program and whatever it ships).
cmake --build "$construction" -j"$(nproc)"
calme "$construction/install.log" cmake --install "$construction" --prefix "$construction/prefix"
cd "$HOME"
exec "$construction/prefix/bin/vornicelle"
