#!/bin/bash
# The Debian package, built the way the README says: dpkg-buildpackage in a
# copy of the source tree. Its control fields, its contents, Debian's
# hardening and stripping, lintian; then apt-get installs it (with what it
# depends on), the installed /usr/bin/vornicelle runs from an unrelated
# folder and its click plays /usr/share/vornicelle/vornicelle.wav; then the
# package, and whatever its installation pulled in, is removed again.
# Installing needs root: as root it runs directly, as an ordinary user
# through sudo (for apt-get alone). Without either it is skipped (exit 77).
# Needs a machine where the package is not installed yet.
#   SOURCE_DIR  the source tree (with its debian/ folder)
#   VERSION     the project's version
set -u
ici=$(dirname "$0")
. "$ici/../e2e/lib.sh"
. "$ici/clic_installe.sh"

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null || ! sudo -n true 2>/dev/null; then
        echo "ce test installe un paquet : il faut root, ou sudo sans mot de passe ; test sauté"
        exit 77
    fi
    SUDO=(sudo -n)
fi
if dpkg-query -W -f='${Status}' vornicelle 2>/dev/null | grep -q 'install ok installed'; then
    echouer "le paquet vornicelle est déjà installé ; retirez-le d'abord (apt-get remove vornicelle)"
fi
for outil in dpkg-buildpackage:dpkg-dev dh:debhelper lintian:lintian readelf:binutils; do
    command -v "${outil%%:*}" >/dev/null || echouer "${outil%%:*} absent (paquet ${outil#*:}, scripts/deps.sh)"
done
export DEBIAN_FRONTEND=noninteractive
APT=("${SUDO[@]}" apt-get -y -q -o DPkg::Lock::Timeout=300)
arch=$(dpkg --print-architecture)

# Build, in a copy of the sources without their build trees: dpkg-buildpackage
# puts its results beside the tree it builds.
mkdir "$DOSSIER/source"
tar -C "$SOURCE_DIR" --exclude='./build*' --exclude=./fuzz-corpus --exclude=./.git --exclude='./obj-*' \
    --exclude=./debian/vornicelle --exclude=./debian/.debhelper -cf - . | tar -C "$DOSSIER/source" -xf - ||
    echouer "copie des sources"
(cd "$DOSSIER/source" && dpkg-buildpackage -us -uc -b -j"$(nproc)") >"$DOSSIER/construction.txt" 2>&1 ||
    echouer "dpkg-buildpackage: $(tail -n 30 "$DOSSIER/construction.txt")"
deb="$DOSSIER/vornicelle_${VERSION}_$arch.deb"
dbgsym="$DOSSIER/vornicelle-dbgsym_${VERSION}_$arch.deb"
[ -f "$dbgsym" ] || dbgsym="${dbgsym%.deb}.ddeb"
[ -f "$deb" ] || echouer "pas de $deb: $(ls "$DOSSIER")"
[ -f "$dbgsym" ] || echouer "pas de paquet de symboles de débogage: $(ls "$DOSSIER")"

# Its control fields: the libraries found by dpkg-shlibdeps and the programs
# and fonts named by hand; at and xdg-utils recommended only.
[ "$(dpkg-deb -f "$deb" Package)" = vornicelle ] || echouer "nom: $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$VERSION" ] ||
    echouer "version: $(dpkg-deb -f "$deb" Version) (debian/changelog) au lieu de $VERSION (CMakeLists.txt)"
dpkg-deb -f "$deb" Maintainer | grep -q '@example\.org>$' || echouer "mainteneur: $(dpkg-deb -f "$deb" Maintainer)"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in sox alsa-utils fonts-dejavu-core fonts-dejavu-extra fonts-symbola fonts-liberation2 \
           libtcl8.6 libtk8.6 libgmp10 libmpfr6 'libicu[0-9]+' 'libstdc\+\+6' libc6; do
    grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || echouer "Depends sans $dep: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
for dep in at xdg-utils; do
    grep -Eq "(^|, )$dep( |,|$)" <<<"$recommends" || echouer "Recommends sans $dep: $recommends"
    ! grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || echouer "$dep dans Depends: $depends"
done

# Its contents, all under /usr: what `cmake --install` installs.
contenu=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for f in bin/vornicelle share/vornicelle/vornicelle.wav share/vornicelle/alarme.wav \
         share/applications/vornicelle.desktop share/metainfo/org.example.Vornicelle.metainfo.xml \
         share/icons/hicolor/scalable/apps/vornicelle.svg share/icons/hicolor/48x48/apps/vornicelle.png \
         share/man/man1/vornicelle.1.gz share/man/fr/man1/vornicelle.1.gz \
         share/doc/vornicelle/copyright share/doc/vornicelle/changelog.gz share/doc/vornicelle/NEWS.gz; do
    grep -qx "\./usr/$f" <<<"$contenu" || echouer "le paquet ne contient pas /usr/$f"
done
! grep -q '^\./usr/local' <<<"$contenu" || echouer "le paquet installe sous /usr/local"

# Debian's build flags reached the binary: position-independent, full RELRO
# (bindnow), fortified calls, asserts off; stripped, its symbols in the
# -dbgsym package.
mkdir "$DOSSIER/deb"
dpkg-deb -x "$deb" "$DOSSIER/deb"
bin="$DOSSIER/deb/usr/bin/vornicelle"
readelf -h "$bin" | grep -q 'Type: *DYN' || echouer "binaire non PIE"
readelf -lW "$bin" | grep -q GNU_RELRO || echouer "binaire sans RELRO"
readelf -dW "$bin" | grep -Eq 'BIND_NOW|FLAGS_1.* NOW' || echouer "binaire sans bindnow"
readelf --dyn-syms -W "$bin" | grep -q '__[a-z_]*_chk' || echouer "binaire sans fonctions fortifiées (_FORTIFY_SOURCE)"
# Built with NDEBUG (debian/rules), as the tested release build: no assert
# can abort the installed program.
! readelf --dyn-syms -W "$bin" | grep -q '__assert_fail' || echouer "binaire construit sans NDEBUG : ses assert sont actifs"
! readelf -SW "$bin" | grep -Eq ' \.(symtab|debug_info) ' || echouer "binaire non épuré"
symboles=$(dpkg-deb -c "$dbgsym" | awk '{print $NF}')
grep -q '^\./usr/lib/debug/\.build-id/.*\.debug$' <<<"$symboles" || echouer "pas de symboles dans $(basename "$dbgsym")"

# lintian: no error, no warning (overrides: debian/vornicelle.lintian-overrides).
lintian "$DOSSIER"/vornicelle_*.changes >"$DOSSIER/lintian.txt" 2>&1
! grep -E '^[EW]:' "$DOSSIER/lintian.txt" || echouer "lintian: $(cat "$DOSSIER/lintian.txt")"

# Install, remembering what was there so that removal leaves the machine as
# found: the package goes, and so do the packages its installation pulled in.
installes() {
    dpkg-query -W -f='${db:Status-Status} ${Package}\n' | awk '$1 == "installed" {print $2}' | LC_ALL=C sort
}
installes >"$DOSSIER/avant.txt"
desinstaller() {
    local nouveaux
    "${APT[@]}" purge vornicelle >"$DOSSIER/remove.txt" 2>&1 ||
        echo "apt-get purge a échoué: $(tail -n 20 "$DOSSIER/remove.txt")" >&2
    nouveaux=$(installes | comm -13 "$DOSSIER/avant.txt" - | grep -Fxf <(apt-mark showauto) || true)
    if [ -n "$nouveaux" ]; then
        echo "retrait des dépendances installées pour le test: $nouveaux"
        "${APT[@]}" purge $nouveaux >>"$DOSSIER/remove.txt" 2>&1 ||
            echo "apt-get purge a échoué: $(tail -n 20 "$DOSSIER/remove.txt")" >&2
    fi
}
trap 'desinstaller; nettoyer' EXIT
# apt's download user must be able to read the package.
chmod 755 "$DOSSIER"
chmod 644 "$deb"
"${APT[@]}" install "$deb" >"$DOSSIER/apt.txt" 2>&1 || echouer "apt-get install: $(tail -n 30 "$DOSSIER/apt.txt")"
[ "$(command -v vornicelle)" = /usr/bin/vornicelle ] || echouer "vornicelle n'est pas dans /usr/bin"
[ "$(man -w vornicelle)" = /usr/share/man/man1/vornicelle.1.gz ] || echouer "man -w: $(man -w vornicelle 2>&1)"
[ "$(man -L fr -w vornicelle)" = /usr/share/man/fr/man1/vornicelle.1.gz ] ||
    echouer "man -L fr -w: $(man -L fr -w vornicelle 2>&1)"

verifier_clic_installe /usr/bin/vornicelle /usr/share/vornicelle/vornicelle.wav /usr/libexec/vornicelle/vornicelle-son

# Removal leaves nothing of the package behind.
trap nettoyer EXIT
desinstaller
! dpkg-query -W -f='${Status}' vornicelle 2>/dev/null | grep -q 'ok installed' || echouer "toujours installé"
[ ! -e /usr/bin/vornicelle ] && [ ! -e /usr/share/vornicelle ] && [ ! -e /usr/libexec/vornicelle ] && [ ! -e /usr/share/doc/vornicelle ] ||
    echouer "des fichiers restent après apt-get purge"
cmp -s "$DOSSIER/avant.txt" <(installes) ||
    echouer "paquets installés changés: $(diff "$DOSSIER/avant.txt" <(installes))"
echo "ok: $(basename "$deb") construit par dpkg-buildpackage, sans remarque de lintian, installé, lancé et retiré"
