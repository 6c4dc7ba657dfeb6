#!/bin/bash
# The Debian package: cpack builds the .deb, apt-get installs it (with what
# it depends on), the installed /usr/bin/vornicelle runs from an unrelated
# folder and its click plays /usr/share/vornicelle/vornicelle.wav; then the
# package, and whatever its installation pulled in, is removed again.
# Needs root, and a machine where the package is not installed yet.
#   BUILD_DIR  the build tree (with its CPackConfig.cmake)
#   VERSION    the project's version
set -u
ici=$(dirname "$0")
. "$ici/../e2e/lib.sh"
. "$ici/clic_installe.sh"

[ "$(id -u)" -eq 0 ] || echouer "ce test installe un paquet : il doit tourner en root"
if dpkg-query -W -f='${Status}' vornicelle 2>/dev/null | grep -q 'install ok installed'; then
    echouer "le paquet vornicelle est déjà installé ; retirez-le d'abord (apt-get remove vornicelle)"
fi
command -v dpkg-shlibdeps >/dev/null || echouer "dpkg-shlibdeps absent (paquet dpkg-dev, scripts/deps.sh)"
export DEBIAN_FRONTEND=noninteractive
APT=(apt-get -y -q -o DPkg::Lock::Timeout=300)

# Build.
cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$DOSSIER/paquet" >"$DOSSIER/cpack.txt" 2>&1 ||
    echouer "cpack: $(tail -n 30 "$DOSSIER/cpack.txt")"
deb="$DOSSIER/paquet/vornicelle_${VERSION}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || echouer "pas de $deb: $(ls "$DOSSIER/paquet")"

# Its control fields: the libraries found by dpkg-shlibdeps and the programs
# and fonts named by hand.
[ "$(dpkg-deb -f "$deb" Package)" = vornicelle ] || echouer "nom: $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$VERSION" ] || echouer "version: $(dpkg-deb -f "$deb" Version)"
dpkg-deb -f "$deb" Maintainer | grep -q '@example\.org>$' || echouer "mainteneur: $(dpkg-deb -f "$deb" Maintainer)"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in sox at alsa-utils xdg-utils fonts-dejavu-core fonts-symbola fonts-liberation2 \
           libtcl8.6 libtk8.6 libgmp10 libmpfr6 'libicu[0-9]+' 'libstdc\+\+6' libc6; do
    grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || echouer "Depends sans $dep: $depends"
done

# Its contents, all under /usr.
contenu=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for f in bin/vornicelle share/vornicelle/vornicelle.wav share/vornicelle/alarme.wav \
         share/applications/vornicelle.desktop share/metainfo/org.example.Vornicelle.metainfo.xml \
         share/icons/hicolor/scalable/apps/vornicelle.svg share/icons/hicolor/48x48/apps/vornicelle.png \
         share/man/man1/vornicelle.1.gz share/doc/vornicelle/copyright; do
    grep -qx "\./usr/$f" <<<"$contenu" || echouer "le paquet ne contient pas /usr/$f"
done
! grep -q '^\./usr/local' <<<"$contenu" || echouer "le paquet installe sous /usr/local"

# Install, remembering what was there so that removal leaves the machine as
# found: the package goes, and so do the packages its installation pulled in.
installes() {
    dpkg-query -W -f='${db:Status-Status} ${Package}\n' | awk '$1 == "installed" {print $2}' | LC_ALL=C sort
}
installes >"$DOSSIER/avant.txt"
desinstaller() {
    local nouveaux
    "${APT[@]}" remove vornicelle >"$DOSSIER/remove.txt" 2>&1 ||
        echo "apt-get remove a échoué: $(tail -n 20 "$DOSSIER/remove.txt")" >&2
    nouveaux=$(installes | comm -13 "$DOSSIER/avant.txt" - | grep -Fxf <(apt-mark showauto) || true)
    if [ -n "$nouveaux" ]; then
        echo "retrait des dépendances installées pour le test: $nouveaux"
        "${APT[@]}" purge $nouveaux >>"$DOSSIER/remove.txt" 2>&1 ||
            echo "apt-get purge a échoué: $(tail -n 20 "$DOSSIER/remove.txt")" >&2
    fi
}
trap 'desinstaller; nettoyer' EXIT
# apt's download user must be able to read the package.
chmod 755 "$DOSSIER" "$DOSSIER/paquet"
"${APT[@]}" install "$deb" >"$DOSSIER/apt.txt" 2>&1 || echouer "apt-get install: $(tail -n 30 "$DOSSIER/apt.txt")"
[ "$(command -v vornicelle)" = /usr/bin/vornicelle ] || echouer "vornicelle n'est pas dans /usr/bin"
[ "$(man -w vornicelle)" = /usr/share/man/man1/vornicelle.1.gz ] || echouer "man -w: $(man -w vornicelle 2>&1)"

verifier_clic_installe /usr/bin/vornicelle /usr/share/vornicelle/vornicelle.wav /usr/libexec/vornicelle/vornicelle-son

# Removal leaves nothing of the package behind.
trap nettoyer EXIT
desinstaller
! dpkg-query -W -f='${Status}' vornicelle 2>/dev/null | grep -q 'ok installed' || echouer "toujours installé"
[ ! -e /usr/bin/vornicelle ] && [ ! -e /usr/share/vornicelle ] && [ ! -e /usr/libexec/vornicelle ] || echouer "des fichiers restent après apt-get remove"
cmp -s "$DOSSIER/avant.txt" <(installes) ||
    echouer "paquets installés changés: $(diff "$DOSSIER/avant.txt" <(installes))"
echo "ok: $(basename "$deb") construit, installé, lancé et retiré"
