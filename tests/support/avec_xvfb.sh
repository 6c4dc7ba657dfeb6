#!/bin/bash
# Runs a command in an X server of its own. Xvfb picks the first free display
# number itself and tells it through -displayfd, so any number of tests can
# run side by side.
#   avec_xvfb.sh [Xvfb options... --] command [arguments...]
# Without options, the screen is 1024x768 in 24-bit colour.
set -u
options=()
for a in "$@"; do
  [ "$a" = "--" ] && break
  options+=("$a")
done
if [ "${#options[@]}" -lt $# ]; then
  shift $((${#options[@]} + 1))
else
  options=()  # no "--": every argument is the command
fi
[ "${#options[@]}" -eq 0 ] && options=(-screen 0 1024x768x24)
[ $# -gt 0 ] || { echo "usage: $0 [options Xvfb --] commande..." >&2; exit 2; }

command -v Xvfb >/dev/null || { echo "Xvfb absent (paquet xvfb) : lancez scripts/deps.sh" >&2; exit 1; }

tmp=$(mktemp -d /tmp/vornicelle-xvfb-XXXXXX)
Xvfb -displayfd 3 -nolisten tcp "${options[@]}" 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
fin() { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$tmp"; }
trap fin EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

numero=
for _ in $(seq 1 500); do
  numero=$(grep -E -m1 '^[0-9]+$' "$tmp/display" 2>/dev/null) && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.01
done
if [ -z "$numero" ]; then
  echo "Xvfb n'a pas démarré :" >&2
  cat "$tmp/xvfb.log" >&2
  exit 1
fi
DISPLAY=":$numero" "$@"
