#!/bin/bash
# Installs, from Debian's packages, what the machine does not have yet.
#   deps.sh          everything: building, running, the tests, fuzzing, packaging
#   deps.sh lancer   only what building and running the program need
# apt-get runs as root: through sudo when this script is not run as root.
set -euo pipefail

LANCER=(
  # build
  build-essential cmake pkg-config tcl8.6-dev tk8.6-dev libgmp-dev libmpfr-dev libicu-dev libx11-dev libxft-dev
  # what the program runs and shows
  tk8.6 sox at alsa-utils xdg-utils fonts-dejavu-core fonts-symbola fonts-liberation2
)
TESTS=(
  libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
  # the start-up benchmark's X client (and its test)
  libxdamage-dev
  # an X server, clicks and keys, checks of the installed files
  xvfb xauth xdotool xclip x11-utils x11-xserver-utils x11-xkb-utils desktop-file-utils appstream libxml2-utils man-db groff-base
  # the Debian package, its icon and the screenshot
  dpkg-dev librsvg2-bin imagemagick
)

case "${1:-tout}" in
  lancer) PAQUETS=("${LANCER[@]}") ;;
  tout) PAQUETS=("${LANCER[@]}" "${TESTS[@]}") ;;
  *) echo "usage : $0 [lancer]" >&2; exit 2 ;;
esac

manquants=()
for p in "${PAQUETS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || manquants+=("$p")
done
[ ${#manquants[@]} -eq 0 ] && exit 0

echo "Installation de : ${manquants[*]}"
SUDO=
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Droits root nécessaires pour apt-get (sudo est absent)." >&2; exit 1; }
  SUDO=sudo
fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${manquants[@]}"
