#!/bin/bash
# The README's promise, checked on a fresh machine. In a minimal Debian 12
# or 13 (debootstrap --variant=minbase) holding only sudo, git and
# ca-certificates, an ordinary user "essai" with sudo clones this
# repository's HEAD (what is committed, nothing else) and runs, logged in
# with "su - essai" as a newcomer would (no LANG: a minimal Debian sets no
# locale, and this script sets none):
#   bash scripts/run.sh    the window must show, in an X server started here
#   bash scripts/test.sh   its last line must say that no test failed
# Then, in that clone, the README's package command (dpkg-buildpackage) and
# lintian on its result (no E: or W: line); and on a second fresh root the
# package is installed with apt-get install ./…deb (without the recommended
# packages), started, and purged with what it pulled in, and must leave no
# package and no file behind.
#
#   scripts/machine_neuve.sh [--rapide] [--tk9] [--weston] [--garder] [VERSION] [DOSSIER]
#     VERSION   bookworm (Debian 12) or trixie (Debian 13, the default)
#     --rapide  test.sh --rapide (the normal build only) instead of the full run
#     --tk9     run.sh --tk9 and test.sh --tk9 (Tcl/Tk 9.0; trixie only), and
#               no package steps (the package is built on 8.6)
#     --weston  after test.sh, Weston and Xwayland installed in the root and the
#               program run under them (Weston nested in the test's Xvfb, the
#               pointer and clicks sent to Weston's window): a calculation, the
#               tooltip shown once without flicker, the close question
#               (the e2e_test_bureau_weston test, which test.sh skips without Weston)
#     --garder  keep the two roots (several GB) after the run
#     DOSSIER   where the roots and the logs go (default: a new /var/tmp/vornicelle-neuve-*)
#
# Runs as root (debootstrap, chroot, mounts) and needs the network. The
# mirror is the one this machine's apt uses, read from its sources.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
rapide=0
garder=0
tk9=0
weston=0
version=trixie
usage() { echo "usage : $0 [--rapide] [--tk9] [--weston] [--garder] [bookworm|trixie] [DOSSIER]" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case "$1" in
    --rapide) rapide=1 ;;
    --tk9) tk9=1 ;;
    --weston) weston=1 ;;
    --garder) garder=1 ;;
    bookworm | trixie) version=$1 ;;
    -*) usage ;;
    *) break ;;
  esac
  shift
done
[ $# -le 1 ] || usage
[ $tk9 -eq 0 ] || [ "$version" = trixie ] || { echo "--tk9 : Tcl/Tk 9.0 n'est que dans trixie" >&2; exit 2; }
# The options of both scripts, as the README gives them.
options_run=
options_test=
[ $tk9 -eq 0 ] || { options_run=' --tk9'; options_test=' --tk9'; }
[ $rapide -eq 0 ] || options_test+=' --rapide'
[ "$(id -u)" -eq 0 ] || { echo "machine_neuve.sh doit tourner en root (debootstrap, chroot, montages)." >&2; exit 1; }

base=${1:-$(mktemp -d /var/tmp/vornicelle-neuve-XXXXXX)}
mkdir -p "$base/journaux"
journaux="$base/journaux"
UTILISATEUR=essai
debut=$SECONDS
etape() { printf '[%s, %d s] %s\n' "$(date +%H:%M:%S)" $((SECONDS - debut)) "$*"; }
echouer() { echo "ÉCHEC : $*" >&2; exit 1; }

# What this script itself uses on the host: debootstrap, and an X server
# with xdotool to see the window of the program running in the root.
outils=()
for o in debootstrap:debootstrap Xvfb:xvfb xdotool:xdotool xwininfo:x11-utils import:imagemagick; do
  command -v "${o%%:*}" >/dev/null || outils+=("${o#*:}")
done
if [ ${#outils[@]} -gt 0 ]; then
  etape "installation sur cette machine de : ${outils[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${outils[@]}" >"$journaux/hote-apt.log" 2>&1 ||
    { tail -n 20 "$journaux/hote-apt.log" >&2; echouer "apt-get install ${outils[*]}"; }
fi

# The Debian mirror of this machine's apt: the first source of its own
# release's suite, in deb822 form (sources.list.d/*.sources) or one-line
# form. Any Debian mirror carries both releases.
suite_hote=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
lire_miroir() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v suite="$suite_hote" 'BEGIN { RS = ""; FS = "\n" }
         { uris = ""; suites = ""
           for (i = 1; i <= NF; i++) {
             if ($i ~ /^URIs:/) { uris = $i; sub(/^URIs:[ \t]*/, "", uris) }
             if ($i ~ /^Suites:/) { suites = " " $i " "; sub(/^ Suites:/, "", suites) }
           }
           if (index(suites, " " suite " ") && uris != "") { split(uris, u, /[ \t]+/); print u[1]; exit } }' "$f"
  done
  { cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true; } |
    sed -nE "s/^deb[ \t]+(\[[^]]*\][ \t]+)?([^ \t]+)[ \t]+$suite_hote[ \t].*/\2/p"
}
miroir=$(lire_miroir | head -n 1) || true
[ -n "$miroir" ] || echouer "aucune source ${suite_hote:-de cette Debian} dans /etc/apt/sources.list{,.d/}"

# Mounts, processes and the X server are undone on every exit. Each command
# run in a root has a process group of its own (setsid), stopped whole.
montages=()
groupes=()
xvfb=
nettoyer() {
  local i g
  for g in "${groupes[@]}"; do kill -- "-$g" 2>/dev/null || true; done
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  for ((i = ${#montages[@]} - 1; i >= 0; i--)); do
    umount "${montages[i]}" 2>/dev/null || umount -l "${montages[i]}" 2>/dev/null || true
  done
  if [ $garder -eq 0 ]; then
    rm -rf --one-file-system "$base/racine" "$base/racine2" "$base/minbase"
  fi
}
trap nettoyer EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# monter ROOT: what a desktop session and the tests expect (Xvfb needs
# /dev/shm and a /tmp anyone may write).
monter() {
  local r=$1
  mount -t proc proc "$r/proc"; montages+=("$r/proc")
  mount -t sysfs sysfs "$r/sys"; montages+=("$r/sys")
  mount --bind /dev "$r/dev"; montages+=("$r/dev")
  mount --bind /dev/pts "$r/dev/pts"; montages+=("$r/dev/pts")
  mount -t tmpfs -o mode=1777 shm "$r/dev/shm"; montages+=("$r/dev/shm")
  mount -t tmpfs -o mode=1777 tmp "$r/tmp"; montages+=("$r/tmp")
  cp /etc/resolv.conf "$r/etc/resolv.conf"
}
# en_fond ROOT COMMAND: starts COMMAND in ROOT as the user, logged in with
# "su -" (the login's own environment: no LANG on a minimal Debian; DISPLAY
# alone is handed on), in a process group of its own; its pid is in $lanceur.
en_fond() {
  local r=$1; shift
  setsid chroot "$r" su - "$UTILISATEUR" ${DISPLAY:+--whitelist-environment=DISPLAY} -c "$1" </dev/null &
  lanceur=$!
  groupes+=("$lanceur")
}
# en_utilisateur ROOT COMMAND: the same, waited for (a signal to this
# script still stops it at once).
en_utilisateur() {
  en_fond "$@"
  wait "$lanceur"
}
nouvel_utilisateur() {
  chroot "$1" useradd -m -s /bin/bash "$UTILISATEUR"
  echo "$UTILISATEUR ALL=(ALL:ALL) NOPASSWD: ALL" >"$1/etc/sudoers.d/$UTILISATEUR"
  chmod 440 "$1/etc/sudoers.d/$UTILISATEUR"
}
# attendre_fenetre PID: the program's window on our X server, while PID lives.
attendre_fenetre() {
  local f
  while kill -0 "$1" 2>/dev/null; do
    f=$(xdotool search --onlyvisible --class Vornicelle 2>/dev/null | head -n 1) || true
    [ -n "$f" ] && { echo "$f"; return 0; }
    sleep 1
  done
  return 1
}
decrire_fenetre() {
  local f=$1 png=$2 geo
  geo=$(xwininfo -id "$f" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
  import -window root "$png" 2>/dev/null || true
  echo "fenêtre « $(xdotool getwindowname "$f") », ${geo} pixels (capture : $png)"
}
# arreter_programme PIDFILE: the program that en_fond started, whose pid
# its command wrote to PIDFILE (a path on this side of the root), stopped
# once it is known to be vornicelle; then its launcher is waited for.
arreter_programme() {
  local programme
  programme=$(cat "$1")
  [ "$(cat "/proc/$programme/comm" 2>/dev/null)" = vornicelle ] || echouer "le processus $programme n'est pas vornicelle"
  kill "$programme"
  wait "$lanceur" 2>/dev/null || true
}

etape "debootstrap --variant=minbase $version depuis $miroir dans $base"
debootstrap --variant=minbase --include=sudo,git,ca-certificates "$version" "$base/minbase" "$miroir" \
  >"$journaux/debootstrap.log" 2>&1 || { tail -n 20 "$journaux/debootstrap.log" >&2; echouer debootstrap; }
cp -a "$base/minbase" "$base/racine"
cp -a "$base/minbase" "$base/racine2"
rm -rf --one-file-system "$base/minbase"
R=$base/racine
monter "$R"
nouvel_utilisateur "$R"
etape "racine prête : $(. "$R/etc/os-release" && echo "$PRETTY_NAME"), $(chroot "$R" dpkg-query -W -f='.\n' | wc -l) paquets, utilisateur $UTILISATEUR (sudo), LANG « $(en_utilisateur "$R" 'echo "${LANG:-}"') »"

# A clean clone of HEAD, through a bundle: nothing of this work tree but
# what is committed.
git -C "$racine" bundle create "$R/var/tmp/vornicelle.bundle" HEAD >"$journaux/bundle.log" 2>&1
commit=$(git -C "$racine" rev-parse --short HEAD)
en_utilisateur "$R" "git -c init.defaultBranch=main clone -q -c advice.detachedHead=false /var/tmp/vornicelle.bundle ~/vornicelle"
etape "clone de $commit dans /home/$UTILISATEUR/vornicelle"

# An X server for the run command's window; the root's programs reach it
# through its abstract socket.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$journaux/xvfb.display" 2>"$journaux/xvfb.log" &
xvfb=$!
for _ in $(seq 1 100); do
  numero=$(grep -E -m1 '^[0-9]+$' "$journaux/xvfb.display" 2>/dev/null) && break
  sleep 0.1
done
[ -n "${numero:-}" ] || echouer "Xvfb n'a pas démarré : $(cat "$journaux/xvfb.log")"
export DISPLAY=":$numero"

# 1. bash scripts/run.sh, as the user, until its window shows.
etape "bash scripts/run.sh$options_run (en $UTILISATEUR)"
t=$SECONDS
en_fond "$R" "cd ~/vornicelle && echo \$\$ >/tmp/run.pid && exec bash scripts/run.sh$options_run" >"$journaux/run.log" 2>&1
if ! fenetre=$(attendre_fenetre "$lanceur"); then
  tail -n 40 "$journaux/run.log" >&2
  echouer "scripts/run.sh s'est arrêté sans montrer de fenêtre (journal : $journaux/run.log)"
fi
etape "run.sh : $(decrire_fenetre "$fenetre" "$journaux/run.png"), après $((SECONDS - t)) s"
# run.sh ends by exec'ing the program: the pid it wrote is the program's.
arreter_programme "$R/tmp/run.pid"

# 2. bash scripts/test.sh, as the user.
unset DISPLAY
etape "bash scripts/test.sh$options_test (en $UTILISATEUR)"
t=$SECONDS
statut=0
en_utilisateur "$R" "cd ~/vornicelle && bash scripts/test.sh$options_test" \
  >"$journaux/test.log" 2>&1 || statut=$?
sed -n '/^\(Tests sautés\|Échecs\|Total:\)/,$p' "$journaux/test.log"
total=$(tail -n 1 "$journaux/test.log")
etape "test.sh : « $total », statut $statut, après $((SECONDS - t)) s"
[ "$statut" -eq 0 ] || echouer "scripts/test.sh (journal : $journaux/test.log)"
grep -Eq '^Total: [0-9]+ passed, 0 failed, [0-9]+ skipped$' <<<"$total" || echouer "dernière ligne inattendue"

# 2b. Under Weston through Xwayland (--weston), in the tests' build.
if [ $weston -eq 1 ]; then
  etape "apt-get install weston xwayland, puis e2e_test_bureau_weston (en $UTILISATEUR)"
  chroot "$R" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends weston xwayland \
    >"$journaux/weston-apt.log" 2>&1 || { tail -n 20 "$journaux/weston-apt.log" >&2; echouer "apt-get install weston xwayland"; }
  construction=build-test
  [ $tk9 -eq 0 ] || construction=build-test-tk9
  statut=0
  en_utilisateur "$R" "cd ~/vornicelle && ctest --test-dir $construction -R '^e2e_test_bureau_weston\$' -V" \
    >"$journaux/weston.log" 2>&1 || statut=$?
  grep -E '^[0-9]+: (ok|ÉCHEC)' "$journaux/weston.log" | sed 's/^/  /' || true
  [ "$statut" -eq 0 ] && grep -q '^100% tests passed, 0 tests failed out of 1$' "$journaux/weston.log" &&
    ! grep -q 'Skipped' "$journaux/weston.log" || echouer "sous Weston (journal : $journaux/weston.log)"
  etape "Weston $(chroot "$R" dpkg-query -W -f='${Version}' weston), Xwayland $(chroot "$R" dpkg-query -W -f='${Version}' xwayland) : passé"
fi
if [ $tk9 -eq 1 ]; then
  etape "machine neuve ($version, Tcl/Tk 9.0) : tout est passé (journaux : $journaux)"
  exit 0
fi

# 3. The README's package command, then lintian on what it built.
etape "dpkg-buildpackage -us -uc -b (en $UTILISATEUR)"
t=$SECONDS
en_utilisateur "$R" 'cd ~/vornicelle && dpkg-buildpackage -us -uc -b' >"$journaux/paquet.log" 2>&1 ||
  { tail -n 30 "$journaux/paquet.log" >&2; echouer "dpkg-buildpackage (journal : $journaux/paquet.log)"; }
deb=$(cd "$R/home/$UTILISATEUR" && ls vornicelle_*.deb)
etape "paquets : $(cd "$R/home/$UTILISATEUR" && ls ./*.deb | tr '\n' ' '), après $((SECONDS - t)) s"
# What the package build leaves in the clone is ignored by git.
en_utilisateur "$R" 'cd ~/vornicelle && git status --porcelain --untracked-files=all' >"$journaux/git-status.log" 2>&1
[ ! -s "$journaux/git-status.log" ] || echouer "git status après dpkg-buildpackage :"$'\n'"$(head -n 20 "$journaux/git-status.log")"
if grep -q 'dpkg-shlibdeps: warning' "$journaux/paquet.log"; then
  echouer "avertissement de dpkg-shlibdeps : $(grep 'dpkg-shlibdeps: warning' "$journaux/paquet.log")"
fi
etape "git status : rien de nouveau ; dpkg-shlibdeps : aucun avertissement"
en_utilisateur "$R" 'cd ~ && lintian vornicelle_*.changes' >"$journaux/lintian.log" 2>&1 || true
etape "lintian : $(grep -c '^[EW]:' "$journaux/lintian.log" || true) ligne(s) E:/W:"
sed 's/^/  /' "$journaux/lintian.log"
! grep -q '^[EW]:' "$journaux/lintian.log" || echouer "lintian signale des erreurs ou avertissements"

# 4. A second fresh root: install the package, start it, purge it.
R2=$base/racine2
monter "$R2"
nouvel_utilisateur "$R2"
cp "$R/home/$UTILISATEUR/$deb" "$R2/var/tmp/$deb"
# What the root holds before: its packages, and every file outside the
# places that apt, dpkg and the user's own session write to.
etat() {
  chroot "$1" dpkg-query -W -f='${Package} ${Version}\n' | LC_ALL=C sort >"$2.paquets"
  (cd "$1" && find . -xdev \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./tmp -o -path ./run \
     -o -path ./var/cache -o -path ./var/lib/apt -o -path ./var/lib/dpkg -o -path ./var/log \
     -o -path ./var/tmp -o -path ./home -o -path ./root \) -prune -o -print | LC_ALL=C sort) >"$2.fichiers"
}
etat "$R2" "$journaux/avant"
# Without the recommended packages: those of at (a mail server, exim4, and
# cron) recommend one another and apt's autoremove keeps them, with files
# their scripts made, after the package and its dependencies are gone.
etape "apt-get install --no-install-recommends ./$deb, sur une seconde racine neuve"
chroot "$R2" env DEBIAN_FRONTEND=noninteractive apt-get update -qq >"$journaux/installation.log" 2>&1
chroot "$R2" bash -c "cd /var/tmp && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ./$deb" \
  >>"$journaux/installation.log" 2>&1 || { tail -n 30 "$journaux/installation.log" >&2; echouer "apt-get install ./$deb"; }
etape "installé : $(grep -E '^[0-9]+ upgraded, [0-9]+ newly installed' "$journaux/installation.log" | tail -n 1)"
export DISPLAY=":$numero"
en_fond "$R2" 'cd ~ && echo $$ >/tmp/vornicelle.pid && exec vornicelle' >"$journaux/installe.log" 2>&1
fenetre=$(attendre_fenetre "$lanceur") || echouer "le vornicelle installé ne montre pas de fenêtre : $(cat "$journaux/installe.log")"
etape "/usr/bin/vornicelle : $(decrire_fenetre "$fenetre" "$journaux/installe.png")"
arreter_programme "$R2/tmp/vornicelle.pid"
unset DISPLAY
chroot "$R2" env DEBIAN_FRONTEND=noninteractive apt-get purge -y --autoremove vornicelle \
  >"$journaux/retrait.log" 2>&1 || { tail -n 30 "$journaux/retrait.log" >&2; echouer "apt-get purge --autoremove vornicelle"; }
etat "$R2" "$journaux/apres"
restes=$(diff "$journaux/avant.paquets" "$journaux/apres.paquets"; diff "$journaux/avant.fichiers" "$journaux/apres.fichiers") || true
[ -z "$restes" ] || echouer "reste après apt-get purge --autoremove :"$'\n'"$restes"
etape "apt-get purge --autoremove vornicelle : mêmes $(wc -l <"$journaux/avant.paquets") paquets et $(wc -l <"$journaux/avant.fichiers") fichiers qu'avant"

etape "machine neuve ($version) : tout est passé (journaux : $journaux)"
