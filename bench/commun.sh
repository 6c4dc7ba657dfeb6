# What the benchmarks demarrage.sh and instructions.sh share; they source it
# after setting `racine`, the top of the source tree.

# trouver_mesure PROGRAM: sets `construction`, the build folder PROGRAM comes
# from (the nearest folder above it that holds a CMakeCache.txt, empty when
# there is none), and `mesure`, the measuring tool: $MESURE, else
# bench/mesure_demarrage in that build folder (or in build/). Stops the
# script when the tool is not there.
trouver_mesure() {
  construction=
  local d
  d=$(dirname "$1")
  while [ "$d" != / ]; do
    if [ -f "$d/CMakeCache.txt" ]; then construction=$d; break; fi
    d=$(dirname "$d")
  done
  mesure=$(realpath -m "${MESURE:-${construction:-$racine/build}/bench/mesure_demarrage}")
  [ -x "$mesure" ] || { echo "construisez d'abord la cible mesure_demarrage ($mesure)" >&2; exit 1; }
}

# conditions_du_banc: what a start costs depends on the caller's
# environment, which the benchmarks set themselves. The locale names the
# compose table libX11 compiles (474 lines in the C locale, where the
# program still takes UTF-8's 5,726 and comes out slower than wish); a
# session bus makes the program load its accessibility switch
# (bench/demarrage_acces.sh measures that); an input method named in
# XMODIFIERS answers XOpenIM; a compose cache or file of the caller's would
# serve every side. So: C.UTF-8, no session bus, no input method, no
# compose cache or file but the sides' own.
conditions_du_banc() {
  export LC_ALL=C.UTF-8
  unset LANGUAGE XMODIFIERS XCOMPOSEFILE XCOMPOSECACHE XDG_CACHE_HOME XDG_CONFIG_HOME \
    DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR
}

# sous_xvfb SCRIPT ARGS...: runs the bash SCRIPT with ARGS again in its
# place under an X server of its own, a fresh Xvfb at 96 dpi, whatever display the caller
# has (a desktop's server, with its window manager and its own dpi, is not
# the one the figures come from); returns once there. The server does not
# reset when its last client leaves: between two starts no client is left,
# and a start that came during a reset would find no display.
sous_xvfb() {
  if [ -n "${DISPLAY:-}" ] && [ "${VORNICELLE_XVFB_BANC:-}" = "$DISPLAY" ]; then return 0; fi
  exec xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96 -noreset" \
    bash -c 'VORNICELLE_XVFB_BANC=$DISPLAY exec bash "$@"' sous_xvfb "$@"
}

# The build type of `construction` for the report: "inconnu" without a
# build folder, empty when its cache names none.
type_construction() {
  if [ -n "$construction" ]; then
    sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$construction/CMakeCache.txt"
  else
    echo inconnu
  fi
}
