#!/bin/bash
# Installs what building and running need (apt-get through sudo, for that
# step alone), builds Vornicelle as the user who ran this script, installs it
# into build/prefix (where it finds its sound files) and starts it from the
# home directory (where the alarm keeps its state file).
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
bash "$racine/scripts/deps.sh" lancer

# Started through sudo: the packages are in, now build and run as the user
# who asked, so that build/ stays theirs and an alarm lands in their queue.
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
  exec sudo -u "$SUDO_USER" -H -- bash "$racine/scripts/run.sh"
fi

# The configure and install steps are quiet when they work; when one fails,
# its whole output (CMake's own message) is shown.
calme() {
  local journal=$1; shift
  "$@" >"$journal" 2>&1 || { cat "$journal" >&2; echo "ÉCHEC : $* (journal : $journal)" >&2; exit 1; }
}
mkdir -p "$racine/build"
calme "$racine/build/configure.log" \
  cmake -S "$racine" -B "$racine/build" -DCMAKE_BUILD_TYPE=Release -DVORNICELLE_TESTS=OFF -DVORNICELLE_BENCH=OFF
# Everything the install step installs (the program and whatever it ships).
cmake --build "$racine/build" -j"$(nproc)"
calme "$racine/build/install.log" cmake --install "$racine/build" --prefix "$racine/build/prefix"
cd "$HOME"
exec "$racine/build/prefix/bin/vornicelle"
