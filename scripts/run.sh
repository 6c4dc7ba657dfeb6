#!/bin/bash
# Installs what is missing, builds Vornicelle, installs it into build/prefix
# (so it finds its sound files) and starts it from the home directory (where
# the alarm keeps its state file).
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
bash "$racine/scripts/deps.sh"
cmake -S "$racine" -B "$racine/build" -DCMAKE_BUILD_TYPE=Release -DVORNICELLE_TESTS=OFF -DVORNICELLE_BENCH=OFF >/dev/null
cmake --build "$racine/build" -j"$(nproc)" --target vornicelle
cmake --install "$racine/build" --prefix "$racine/build/prefix" >/dev/null
cd "$HOME"
exec "$racine/build/prefix/bin/vornicelle"
