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

cmake -S "$racine" -B "$racine/build" -DCMAKE_BUILD_TYPE=Release -DVORNICELLE_TESTS=OFF -DVORNICELLE_BENCH=OFF >/dev/null
cmake --build "$racine/build" -j"$(nproc)" --target vornicelle
cmake --install "$racine/build" --prefix "$racine/build/prefix" >/dev/null
cd "$HOME"
exec "$racine/build/prefix/bin/vornicelle"
