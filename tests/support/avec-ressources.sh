#!/bin/bash
# avec-ressources.sh RESSOURCES COMMANDE [ARGUMENTS...]
# Loads X resources (such as "Xft.dpi: 192") into the X server named by
# DISPLAY, as a desktop does at login, then runs the command. The server
# must keep them once xrdb has left (Xvfb -noreset).
set -euo pipefail
printf '%s\n' "$1" | xrdb -nocpp -load -
shift
exec "$@"
