#!/bin/bash
# The Debian package, built the way the README says: the upstream tarball
# made by scripts/orig.sh, unpacked, with debian/ beside it, then
# dpkg-buildpackage, source and binary. Its control fields, its contents
# (no statically linked file; the accessibility modules in
# /usr/lib/<triplet>/vornicelle, not executable), Debian's hardening and
# stripping, lintian on the source and the binary packages; then apt-get
# installs it (with what it depends on), the installed /usr/bin/vornicelle
# runs from an unrelated folder, its click plays
# /usr/share/vornicelle/vornicelle.wav and it loads its installed module;
# then the package, and whatever its installation pulled in, is removed
# again. Last, autopkgtest runs the package's own test (debian/tests) on this
# machine (the null runner), which installs the package and the test's
# dependencies itself; they are removed again too.
# Installing needs root: as root it runs directly, as an ordinary user
# through sudo (for apt-get and autopkgtest). Without either it is skipped (exit 77).
# Needs a machine where the package is not installed yet.
#   SOURCE_DIR  the source tree (with its debian/ folder)
#   VERSION     the project's version (the package's upstream version)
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
for outil in dpkg-buildpackage:dpkg-dev dh:debhelper lintian:lintian readelf:binutils file:file \
             autopkgtest:autopkgtest dbus-run-session:dbus git:git; do
    command -v "${outil%%:*}" >/dev/null || echouer "${outil%%:*} absent (paquet ${outil#*:}, scripts/deps.sh)"
done
export DEBIAN_FRONTEND=noninteractive
APT=("${SUDO[@]}" apt-get -y -q -o DPkg::Lock::Timeout=300)
arch=$(dpkg --print-architecture)

# Build from the upstream tarball and debian/ (the files git knows of, as
# scripts/orig.sh takes them, less what a build left there): dpkg-buildpackage
# puts its results beside the tree it builds, and finds the tarball there.
source="$DOSSIER/vornicelle-$VERSION"
bash "$SOURCE_DIR/scripts/orig.sh" "$DOSSIER" >"$DOSSIER/orig.txt" 2>&1 || echouer "scripts/orig.sh: $(cat "$DOSSIER/orig.txt")"
tar -C "$DOSSIER" -xf "$DOSSIER/vornicelle_$VERSION.orig.tar.xz" || echouer "archive amont illisible"
git -C "$SOURCE_DIR" ls-files -z --cached --others --exclude-standard debian |
    (cd "$SOURCE_DIR" && tar --null --files-from=- -cf -) | tar -C "$source" -xf - || echouer "copie de debian/"
(cd "$source" && dpkg-buildpackage -us -uc -j"$(nproc)") >"$DOSSIER/construction.txt" 2>&1 ||
    echouer "dpkg-buildpackage: $(tail -n 30 "$DOSSIER/construction.txt")"
version=$(dpkg-parsechangelog -l "$source/debian/changelog" -SVersion)
[ "${version%-*}" = "$VERSION" ] && [ "${version%-*}" != "$version" ] ||
    echouer "version du paquet: $version (debian/changelog) au lieu de $VERSION-<révision> (CMakeLists.txt)"
changes="$DOSSIER/vornicelle_${version}_$arch.changes"
deb="$DOSSIER/vornicelle_${version}_$arch.deb"
dbgsym="$DOSSIER/vornicelle-dbgsym_${version}_$arch.deb"
[ -f "$dbgsym" ] || dbgsym="${dbgsym%.deb}.ddeb"
[ -f "$deb" ] || echouer "pas de $deb: $(ls "$DOSSIER")"
[ -f "$dbgsym" ] || echouer "pas de paquet de symboles de débogage: $(ls "$DOSSIER")"
for f in "vornicelle_$version.dsc" "vornicelle_$version.debian.tar.xz"; do
    grep -q " $f\$" "$changes" || echouer "$(basename "$changes") sans le paquet source $f: $(cat "$changes")"
done

# Its control fields: the libraries found by dpkg-shlibdeps and the programs
# and fonts named by hand; at and xdg-utils recommended only.
[ "$(dpkg-deb -f "$deb" Package)" = vornicelle ] || echouer "nom: $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || echouer "version: $(dpkg-deb -f "$deb" Version) au lieu de $version"
[ "$(dpkg-deb -f "$deb" Section)" = math ] || echouer "section: $(dpkg-deb -f "$deb" Section)"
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

# Its contents, all under /usr: what `cmake --install` installs. The
# accessibility modules are private shared objects: in the program's own
# folder of the library directory, not executable. Only the sound helper is
# in /usr/libexec.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
modules="usr/lib/$multiarch/vornicelle"
contenu=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for f in bin/vornicelle share/vornicelle/vornicelle.wav share/vornicelle/alarme.wav \
         share/applications/vornicelle.desktop share/metainfo/org.example.Vornicelle.metainfo.xml \
         share/icons/hicolor/scalable/apps/vornicelle.svg share/icons/hicolor/48x48/apps/vornicelle.png \
         share/man/man1/vornicelle.1.gz share/man/fr/man1/vornicelle.1.gz \
         share/doc/vornicelle/copyright share/doc/vornicelle/changelog.Debian.gz share/doc/vornicelle/NEWS.gz \
         libexec/vornicelle/vornicelle-son; do
    grep -qx "\./usr/$f" <<<"$contenu" || echouer "le paquet ne contient pas /usr/$f"
done
! grep -q '^\./usr/local' <<<"$contenu" || echouer "le paquet installe sous /usr/local"
for m in vornicelle-acces.so vornicelle-interrupteur.so; do
    droits=$(dpkg-deb -c "$deb" | awk -v f="./$modules/$m" '$NF == f {print $1}')
    [ "$droits" = -rw-r--r-- ] || echouer "/$modules/$m : « $droits » au lieu de -rw-r--r--"
done
autres=$(grep '^\./usr/libexec/.*[^/]$' <<<"$contenu" | grep -vx '\./usr/libexec/vornicelle/vornicelle-son' || true)
[ -z "$autres" ] || echouer "dans /usr/libexec: $autres"

# Debian's build flags reached the binaries: position-independent, full
# RELRO (bindnow), the stack protector, fortified calls in the program (the
# helper has none to fortify: its one buffer's size is checked when it is
# compiled), asserts off; stripped, their symbols in the -dbgsym package.
mkdir "$DOSSIER/deb"
dpkg-deb -x "$deb" "$DOSSIER/deb"
bin="$DOSSIER/deb/usr/bin/vornicelle"
son="$DOSSIER/deb/usr/libexec/vornicelle/vornicelle-son"
for f in "$bin" "$son"; do
    readelf -h "$f" | grep -q 'Type: *DYN' || echouer "$(basename "$f") non PIE"
    readelf -lW "$f" | grep -q GNU_RELRO || echouer "$(basename "$f") sans RELRO"
    readelf -dW "$f" | grep -Eq 'BIND_NOW|FLAGS_1.* NOW' || echouer "$(basename "$f") sans bindnow"
    readelf --dyn-syms -W "$f" | grep -q ' __stack_chk_fail@' || echouer "$(basename "$f") sans protection de la pile"
    ! readelf -SW "$f" | grep -Eq ' \.(symtab|debug_info) ' || echouer "$(basename "$f") non épuré"
done
readelf --dyn-syms -W "$bin" | grep -Eq ' __[a-z0-9_]+_chk@' || echouer "binaire sans fonctions fortifiées (_FORTIFY_SOURCE)"
# Built with NDEBUG (debian/rules), as the tested release build: no assert
# can abort the installed program.
! readelf --dyn-syms -W "$bin" | grep -q '__assert_fail' || echouer "binaire construit sans NDEBUG : ses assert sont actifs"
# No file linked statically (Debian Policy 10.1: never the C library); the
# sound helper needs the C library alone, none of the C++ ones.
statiques=$(find "$DOSSIER/deb" -type f -exec file {} + | grep -E 'statically linked|static-pie linked' || true)
[ -z "$statiques" ] || echouer "liés statiquement: $statiques"
besoins=$(readelf -dW "$son" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
[ "$besoins" = "libc.so.6 " ] || echouer "vornicelle-son a besoin de : $besoins(libc.so.6 seule attendue)"
symboles=$(dpkg-deb -c "$dbgsym" | awk '{print $NF}')
grep -q '^\./usr/lib/debug/\.build-id/.*\.debug$' <<<"$symboles" || echouer "pas de symboles dans $(basename "$dbgsym")"

# lintian on the source and the binary packages (the .changes names both):
# no error, no warning, pedantic and informational tags shown too
# (overrides: debian/vornicelle.lintian-overrides, each with its reason).
lintian --pedantic -I -E "$changes" >"$DOSSIER/lintian.txt" 2>&1
! grep -E '^[EW]:' "$DOSSIER/lintian.txt" || echouer "lintian: $(cat "$DOSSIER/lintian.txt")"
[ ! -s "$DOSSIER/lintian.txt" ] && echo "lintian --pedantic -I -E : aucune remarque" ||
    sed 's/^/lintian: /' "$DOSSIER/lintian.txt"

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
verifier_module_installe /usr/bin/vornicelle "/$modules/vornicelle-interrupteur.so"

# Removal leaves nothing of the package behind, and the machine's packages
# as they were.
retire() {
    ! dpkg-query -W -f='${Status}' vornicelle 2>/dev/null | grep -q 'ok installed' || echouer "toujours installé"
    [ ! -e /usr/bin/vornicelle ] && [ ! -e /usr/share/vornicelle ] && [ ! -e /usr/libexec/vornicelle ] &&
        [ ! -e "/$modules" ] && [ ! -e /usr/share/doc/vornicelle ] || echouer "des fichiers restent après apt-get purge"
    cmp -s "$DOSSIER/avant.txt" <(installes) ||
        echouer "paquets installés changés: $(diff "$DOSSIER/avant.txt" <(installes))"
}
trap nettoyer EXIT
desinstaller
retire

# The package's own test, as Debian's CI runs it: autopkgtest installs the
# package and the test's dependencies from the .changes, and runs
# debian/tests on this machine.
trap 'desinstaller; nettoyer' EXIT
debut=$SECONDS
"${SUDO[@]}" autopkgtest -o "$DOSSIER/autopkgtest" "$changes" -- null >"$DOSSIER/autopkgtest.txt" 2>&1 ||
    echouer "autopkgtest (statut $?): $(tail -n 40 "$DOSSIER/autopkgtest.txt")"
grep -Eq '^fumee +PASS' "$DOSSIER/autopkgtest/summary" || echouer "autopkgtest: $(cat "$DOSSIER/autopkgtest/summary")"
echo "autopkgtest: $(tr '\n' ' ' <"$DOSSIER/autopkgtest/summary")en $((SECONDS - debut)) s"
trap nettoyer EXIT
desinstaller
retire
echo "ok: $(basename "$deb") et le paquet source construits par dpkg-buildpackage, sans avertissement de lintian, installé, lancé et retiré ; autopkgtest réussi"
