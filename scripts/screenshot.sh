#!/bin/bash
# Makes the README's screenshot, docs/capture.png: the program's window alone,
# at its base size (Xvfb at 96 dpi), taken after "7+5" and "=" were clicked on
# its keypad (the field shows 12), with a fresh temporary HOME and working
# folder so that no saved alarm or countdown duration of the user shows up,
# and the fake players on PATH so that the clicks make no noise.
#   scripts/screenshot.sh [PROGRAM]   (default: the installed copy in
#   build/prefix that scripts/run.sh makes, else build/src/app/vornicelle)
# Needs xvfb, xdotool, tk8.6 (wish, to find the keys) and imagemagick (import).
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
programme=${1:-}
if [ -z "$programme" ]; then
  for p in "$racine/build/prefix/bin/vornicelle" "$racine/build/src/app/vornicelle"; do
    [ -x "$p" ] && { programme=$p; break; }
  done
fi
[ -n "$programme" ] && [ -x "$programme" ] || { echo "programme introuvable : construisez-le d'abord" >&2; exit 1; }
programme=$(realpath "$programme")
sortie="$racine/docs/capture.png"

if [ -z "${CAPTURE_DANS_XVFB:-}" ]; then
  CAPTURE_DANS_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" "$0" "$programme"
fi

dossier=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$dossier"' EXIT
export HOME="$dossier"
export VORNICELLE_TEST_LOG="$dossier/journal.txt"
export PATH="$racine/tests/support/fake-bin:$PATH"

(cd "$dossier" && exec "$programme" >/dev/null 2>&1) &
pid=$!
fenetre=
for _ in $(seq 1 100); do
  fenetre=$(xdotool search --onlyvisible --limit 1 --class Vornicelle 2>/dev/null | head -n 1 || true)
  [ -n "$fenetre" ] && break
  sleep 0.1
done
[ -n "$fenetre" ] || { echo "la fenêtre n'apparaît pas" >&2; exit 1; }

# tk SCRIPT: runs a Tcl script in the program through Tk's send.
tk() { printf 'puts [send vornicelle {%s}]\nexit\n' "$1" | wish 2>/dev/null; }
# cliquer ROW COLUMN: a real click on the centre of that grid cell.
cliquer() {
  local w x y
  w=$(tk "grid slaves . -row $1 -column $2")
  x=$(tk "expr {[winfo rootx $w] + [winfo width $w] / 2}")
  y=$(tk "expr {[winfo rooty $w] + [winfo height $w] / 2}")
  xdotool mousemove --sync "$x" "$y" click 1
  tk 'update idletasks' >/dev/null
}
tk 'update idletasks' >/dev/null
cliquer 8 0   # 7
cliquer 11 3  # +
cliquer 9 1   # 5
cliquer 11 2  # =
# The pointer away from the window, so that no key is highlighted or tooltip
# shown, then let everything settle and draw.
xdotool mousemove --sync 1000 750
sleep 1
tk 'update' >/dev/null

mkdir -p "$(dirname "$sortie")"
import -window "$fenetre" -strip "$sortie"
echo "capture : $sortie ($(identify -format '%wx%h' "$sortie")), écran : $(tk '.ecran get')"
