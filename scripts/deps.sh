#!/bin/bash
# Installs, from Debian's packages, what the machine does not have yet, then
# checks that everything the commands use is really there.
#   deps.sh [--tk9]          everything: building, running, the tests, fuzzing, packaging
#   deps.sh lancer [--tk9]   only what building and running the program need
#     --tk9   Tcl/Tk 9.0's headers and libraries too (Debian 13 and later)
# apt-get runs as root: through sudo when this script is not run as root.
# Every name is one that Debian 12 (bookworm) and Debian 13 (trixie) both
# have, checked on minimal roots of each (debootstrap --variant=minbase) by
# scripts/machine_neuve.sh: no name with a version that one of them lacks
# (libclang-rt-dev, not libclang-rt-14-dev). Each list is an array: add a
# package on a line of its own, and what it brings to the checks below.
set -euo pipefail

LANCER=(
  # build
  build-essential cmake pkg-config libgmp-dev libmpfr-dev libicu-dev libx11-dev libxft-dev
  # Tcl/Tk: tk8.6.pc requires "tcl", whose tcl.pc only tcl-dev ships
  tcl8.6-dev tcl-dev tk8.6-dev
  # the accessibility modules: the switch's watch (libdbus), the bridge (ATK,
  # Debian's AT-SPI adaptor, GLib)
  libdbus-1-dev libatk1.0-dev libatk-bridge2.0-dev libglib2.0-dev
  # the bridge asks the accessibility registry which events readers hear
  libatspi2.0-dev
  # what the program runs and shows
  tk8.6 sox at alsa-utils xdg-utils fonts-dejavu-core fonts-dejavu-extra fonts-symbola fonts-liberation2
)
TESTS=(
  libgtest-dev libbenchmark-dev clang libclang-rt-dev
  # the start-up benchmark's X client (and its test)
  libxdamage-dev
  # an X server, clicks and keys, wish (the tests' probe into the window),
  # X resources, checks of the installed files
  xvfb xauth xdotool xclip tk x11-utils x11-xserver-utils x11-xkb-utils desktop-file-utils appstream libxml2-utils man-db groff-base mandoc
  # the wall clock set forward and back under the running program
  faketime
  # a window manager that reparents the window into a frame (Weston, for the
  # same test under Xwayland, is optional: scripts/machine_neuve.sh --weston)
  openbox
  # the Debian package (dpkg-buildpackage, dh, lintian, its autopkgtest test
  # run by autopkgtest itself), its icon and the screenshot
  dpkg-dev debhelper lintian autopkgtest file librsvg2-bin imagemagick
  # a screen reader's view: a D-Bus session, the accessibility bus, pyatspi
  # (gdbus turns the desktop's accessibility switch on)
  dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0 libglib2.0-bin
  # the real screen reader, speaking through speech-dispatcher's espeak-ng
  # module, under a window manager (tests/e2e/test_orca.sh)
  orca speech-dispatcher python3-speechd speech-dispatcher-espeak-ng
)

# What the build asks pkg-config for, and the programs that the build, the
# program and the tests call: checked after installing.
MODULES_LANCER=(gmp gmpxx mpfr icu-uc tcl tcl8.6 tk8.6 x11 xft fontconfig dbus-1 atk atk-bridge-2.0 atspi-2)
MODULES_TESTS=(gtest benchmark xdamage)
# Tcl/Tk 9.0, beside 8.6 (the build takes one of them, VORNICELLE_TK).
# tcl9.0.pc requires libtommath and zlib (Requires.private, which pkg-config
# wants present even for the compiler flags) without tcl9.0-dev depending
# on their -dev packages.
TK9=(tcl9.0-dev tk9.0-dev libtommath-dev zlib1g-dev)
MODULES_TK9=(tcl9.0 tk9.0)
OUTILS_LANCER=(cmake make cc c++ pkg-config gzip play at aplay xdg-open)
OUTILS_TESTS=(Xvfb xauth xdotool xclip setxkbmap xmodmap setpriv wish xrdb xwininfo desktop-file-validate appstreamcli xmllint
  man groff mandoc rsvg-convert import identify clang clang++ atq atrm faketime
  dpkg-buildpackage dpkg-deb dh lintian autopkgtest file dbus-run-session gdbus /usr/libexec/at-spi-bus-launcher
  orca speech-dispatcher openbox perl)

mode=tout
tk9=0
for a in "$@"; do
  case "$a" in
    lancer | tout) mode=$a ;;
    --tk9) tk9=1 ;;
    *) echo "usage : $0 [lancer] [--tk9]" >&2; exit 2 ;;
  esac
done
case "$mode" in
  lancer)
    PAQUETS=("${LANCER[@]}"); MODULES=("${MODULES_LANCER[@]}"); OUTILS=("${OUTILS_LANCER[@]}") ;;
  tout)
    PAQUETS=("${LANCER[@]}" "${TESTS[@]}")
    MODULES=("${MODULES_LANCER[@]}" "${MODULES_TESTS[@]}")
    OUTILS=("${OUTILS_LANCER[@]}" "${OUTILS_TESTS[@]}") ;;
esac
if [ $tk9 -eq 1 ]; then
  PAQUETS+=("${TK9[@]}"); MODULES+=("${MODULES_TK9[@]}")
fi

manquants=()
for p in "${PAQUETS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || manquants+=("$p")
done

if [ ${#manquants[@]} -gt 0 ]; then
  echo "Installation de : ${manquants[*]}"
  SUDO=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Droits root nécessaires pour apt-get (sudo est absent)." >&2; exit 1; }
    SUDO=(sudo)
  fi
  "${SUDO[@]}" apt-get update -qq
  if [ $tk9 -eq 1 ] && ! apt-cache show --no-all-versions tcl9.0-dev tk9.0-dev >/dev/null 2>&1; then
    echo "Tcl/Tk 9.0 (tcl9.0-dev, tk9.0-dev) n'est pas dans les paquets de cette Debian ($(. /etc/os-release && echo "$PRETTY_NAME")) :" \
      "il est dans Debian 13 (trixie) et les suivantes." >&2
    exit 1
  fi
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${manquants[@]}"
fi

# Whatever the package lists say, what the commands use must be there.
absents=()
for m in "${MODULES[@]}"; do
  pkg-config --exists "$m" 2>/dev/null || absents+=("module pkg-config « $m »")
done
for o in "${OUTILS[@]}"; do
  command -v "$o" >/dev/null || absents+=("commande « $o »")
done
if [ ${#absents[@]} -gt 0 ]; then
  echo "Il manque encore, après l'installation :" >&2
  printf '  %s\n' "${absents[@]}" >&2
  exit 1
fi
