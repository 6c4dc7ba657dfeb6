#!/bin/bash
# `cmake --install` into a staging folder: the layout, the desktop entry and
# the metainfo through their validators, the icons, the manual page, and the
# staged program finding its sounds from wherever it is started.
#   BUILD_DIR    the build tree to install
#   MODULES_DIR  where the accessibility modules go, under the prefix (lib/vornicelle,
#                lib/<triplet>/vornicelle on Debian with the prefix /usr)
set -u
ici=$(dirname "$0")
. "$ici/../e2e/lib.sh"
. "$ici/clic_installe.sh"

for outil in desktop-file-validate:desktop-file-utils appstreamcli:appstream xmllint:libxml2-utils \
             rsvg-convert:librsvg2-bin groff:groff-base man:man-db mandoc:mandoc; do
    command -v "${outil%%:*}" >/dev/null || echouer "${outil%%:*} absent (paquet ${outil#*:}, scripts/deps.sh)"
done

PREFIXE=$(mktemp -d /tmp/vornicelle-prefixe-XXXXXX)
trap 'nettoyer; rm -rf "$PREFIXE"' EXIT

cmake --install "$BUILD_DIR" --prefix "$PREFIXE" >"$DOSSIER/install.txt" 2>&1 ||
    echouer "cmake --install: $(cat "$DOSSIER/install.txt")"

# Exactly these files, nothing missing and nothing extra.
attendus="bin/vornicelle
$MODULES_DIR/vornicelle-acces.so
$MODULES_DIR/vornicelle-interrupteur.so
libexec/vornicelle/vornicelle-son
share/applications/vornicelle.desktop
share/doc/vornicelle/copyright
share/icons/hicolor/48x48/apps/vornicelle.png
share/icons/hicolor/scalable/apps/vornicelle.svg
share/man/man1/vornicelle.1.gz
share/metainfo/org.example.Vornicelle.metainfo.xml
share/vornicelle/alarme.wav
share/vornicelle/vornicelle.wav"
attendus=$(LC_ALL=C sort <<<"$attendus")
installes=$(cd "$PREFIXE" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$installes" = "$attendus" ] ||
    echouer "fichiers installés:"$'\n'"$(diff <(echo "$attendus") <(echo "$installes"))"
# None is a link to a file the source tree no longer has.
perdus=$(find -L "$PREFIXE" -type l)
[ -z "$perdus" ] || echouer "liens sans cible: $perdus"
[ -x "$PREFIXE/bin/vornicelle" ] || echouer "bin/vornicelle n'est pas exécutable"
[ -x "$PREFIXE/libexec/vornicelle/vornicelle-son" ] || echouer "libexec/vornicelle/vornicelle-son n'est pas exécutable"

# Desktop entry: valid, and the values the menus rely on.
bureau="$PREFIXE/share/applications/vornicelle.desktop"
sortie=$(desktop-file-validate "$bureau" 2>&1) && [ -z "$sortie" ] ||
    echouer "desktop-file-validate: $sortie"
for ligne in Exec=vornicelle Icon=vornicelle Terminal=false Categories=Utility\;Calculator\;; do
    grep -qx "$ligne" "$bureau" || echouer "$ligne absent de l'entrée de bureau"
done
grep -q '^Comment=.*é' "$bureau" || echouer "le commentaire n'est pas en français"

# Metainfo: valid without the network, launching the installed entry.
meta="$PREFIXE/share/metainfo/org.example.Vornicelle.metainfo.xml"
sortie=$(appstreamcli validate --no-net "$meta" 2>&1) || echouer "appstreamcli: $sortie"
lanceur=$(xmllint --xpath 'string(/component/launchable[@type="desktop-id"])' "$meta")
[ -f "$PREFIXE/share/applications/$lanceur" ] || echouer "le lanceur « $lanceur » n'est pas installé"

# Icons: a 48x48 PNG that is the rendering of the SVG shipped beside it.
png="$PREFIXE/share/icons/hicolor/48x48/apps/vornicelle.png"
svg="$PREFIXE/share/icons/hicolor/scalable/apps/vornicelle.svg"
taille=$(od -An -tu1 -j12 -N12 "$png" | tr -s ' ' | sed 's/^ //')
[ "$taille" = "73 72 68 82 0 0 0 48 0 0 0 48" ] || echouer "en-tête PNG: $taille (48x48 attendu)"
xmllint --noout "$svg" || echouer "SVG mal formé"
rsvg-convert --width 48 --height 48 --keep-aspect-ratio --output "$DOSSIER/rendu.png" "$svg" ||
    echouer "rsvg-convert ne lit pas le SVG"
cmp -s "$DOSSIER/rendu.png" "$png" || echouer "le PNG n'est plus le rendu du SVG (packaging/faire_icone.sh)"

# Manual page: no groff warning, and it names the files the program uses
# and its two options.
page="$PREFIXE/share/man/man1/vornicelle.1.gz"
sortie=$(zcat "$page" | groff -man -ww -z 2>&1) && [ -z "$sortie" ] || echouer "groff: $sortie"
# mandoc's warnings (its STYLE remarks aside), the date of .TH among them.
sortie=$(zcat "$page" | mandoc -Tlint -W warning 2>&1) && [ -z "$sortie" ] || echouer "mandoc -Tlint: $sortie"
texte=$(LANG=C.UTF-8 MANWIDTH=200 man -l "$page" 2>&1) || echouer "man -l: $texte"
for nom in "~/.config/vornicelle/minuteur.cfg" vornicelle_reveil.txt "~/vornicelle/vornicelle.png" --help --version; do
    grep -qF -- "$nom" <<<"$texte" || echouer "la page de manuel ne cite pas $nom"
done

# The staged program, started from elsewhere, plays the staged sound file.
verifier_clic_installe "$PREFIXE/bin/vornicelle" "$(realpath "$PREFIXE/share/vornicelle/vornicelle.wav")" \
    "$(realpath "$PREFIXE/libexec/vornicelle/vornicelle-son")"
verifier_module_installe "$PREFIXE/bin/vornicelle" "$(realpath "$PREFIXE/$MODULES_DIR/vornicelle-interrupteur.so")"
echo "ok: installation dans $PREFIXE conforme"
