#!/bin/bash
# `cmake --install` into a staging folder: the layout, the desktop entry and
# the metainfo through their validators, the icons, the manual pages (English
# and French) and NEWS, and the staged program finding its sounds from
# wherever it is started.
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
share/doc/vornicelle/NEWS.gz
share/doc/vornicelle/copyright
share/icons/hicolor/48x48/apps/vornicelle.png
share/icons/hicolor/scalable/apps/vornicelle.svg
share/man/fr/man1/vornicelle.1.gz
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
grep -q '^Comment\[fr\]=.*é' "$bureau" || echouer "le commentaire n'a pas sa traduction française"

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

# Manual pages, English in man1 and French in fr/man1: no groff warning, as
# many sections in each, the files the program uses, its two options and
# some of its own (French) texts; what earlier versions did is in NEWS, not
# in the pages.
sections_page() {
    zcat "$1" | sed -n 's/^\.SH //p' | wc -l
}
autrefois='versions? (précédente|antérieure)|première version|(earlier|previous|first|older) (version|release)'
for page in "$PREFIXE/share/man/man1/vornicelle.1.gz" "$PREFIXE/share/man/fr/man1/vornicelle.1.gz"; do
    sortie=$(zcat "$page" | groff -man -ww -z 2>&1) && [ -z "$sortie" ] || echouer "groff ($page): $sortie"
    # mandoc's warnings (its STYLE remarks aside), the date of .TH among them.
    sortie=$(zcat "$page" | mandoc -Tlint -W warning 2>&1) && [ -z "$sortie" ] || echouer "mandoc -Tlint ($page): $sortie"
    # man's own warnings, as lintian asks for them (and at the default 80
    # columns of a pipe).
    sortie=$(LANG=C.UTF-8 man --warnings -l "$page" 2>&1 >/dev/null) && [ -z "$sortie" ] ||
        echouer "man --warnings ($page): $sortie"
    sortie=$(LANG=C.UTF-8 MANWIDTH=120 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) && [ -z "$sortie" ] ||
        echouer "man --warnings -Tutf8 ($page): $sortie"
    texte=$(LANG=C.UTF-8 MANWIDTH=200 man -l "$page" 2>&1) || echouer "man -l: $texte"
    for nom in "~/.config/vornicelle/minuteur.cfg" vornicelle_reveil.txt "~/vornicelle/vornicelle.png" --help --version \
               "Temps écoulé !" "E : Division par 0"; do
        grep -qF -- "$nom" <<<"$texte" || echouer "la page de manuel $page ne cite pas $nom"
    done
    ! tr -s ' \n' '  ' <<<"$texte" | grep -Eiq "$autrefois" ||
        echouer "la page de manuel $page parle des versions précédentes: $(tr -s ' \n' '  ' <<<"$texte" | grep -Eio ".{0,40}($autrefois).{0,40}")"
done
[ "$(sections_page "$PREFIXE/share/man/man1/vornicelle.1.gz")" = "$(sections_page "$PREFIXE/share/man/fr/man1/vornicelle.1.gz")" ] ||
    echouer "les pages anglaise et française n'ont pas autant de sections"
# The English page is the one whatis and lexgrog read (man1): its NAME line.
nom=$(LC_ALL=C.UTF-8 lexgrog "$PREFIXE/share/man/man1/vornicelle.1.gz") ||
    echouer "lexgrog ne lit pas la page anglaise: $nom"
grep -q ': "vornicelle - desktop calculator' <<<"$nom" || echouer "lexgrog: $nom"
LANG=C.UTF-8 MANWIDTH=80 man -l "$PREFIXE/share/man/fr/man1/vornicelle.1.gz" 2>/dev/null | grep -q '^NOM$' ||
    echouer "la page de fr/man1 n'est pas la page française"
# man finds each under its language.
[ "$(MANPATH="$PREFIXE/share/man" LANG=C.UTF-8 man -w vornicelle)" = "$PREFIXE/share/man/man1/vornicelle.1.gz" ] ||
    echouer "man -w: $(MANPATH="$PREFIXE/share/man" LANG=C.UTF-8 man -w vornicelle 2>&1)"
[ "$(MANPATH="$PREFIXE/share/man" LANG=C.UTF-8 man -L fr -w vornicelle)" = "$PREFIXE/share/man/fr/man1/vornicelle.1.gz" ] ||
    echouer "man -L fr -w: $(MANPATH="$PREFIXE/share/man" LANG=C.UTF-8 man -L fr -w vornicelle 2>&1)"

# NEWS: what earlier versions did, release by release, each dated; the
# current version has its entry.
news=$(zcat "$PREFIXE/share/doc/vornicelle/NEWS.gz") || echouer "NEWS.gz illisible"
version=$("$PREFIXE/bin/vornicelle" --version) || echouer "vornicelle --version: $version"
grep -qx "$version ([0-9]\{4\}-[0-9][0-9]-[0-9][0-9])" <<<"$news" ||
    echouer "NEWS n'a pas d'entrée datée pour $version"
grep -qi "versions précédentes" <<<"$news" || echouer "NEWS ne dit pas ce que faisaient les versions précédentes"

# The staged program, started from elsewhere, plays the staged sound file.
verifier_clic_installe "$PREFIXE/bin/vornicelle" "$(realpath "$PREFIXE/share/vornicelle/vornicelle.wav")" \
    "$(realpath "$PREFIXE/libexec/vornicelle/vornicelle-son")"
verifier_module_installe "$PREFIXE/bin/vornicelle" "$(realpath "$PREFIXE/$MODULES_DIR/vornicelle-interrupteur.so")"
echo "ok: installation dans $PREFIXE conforme"
