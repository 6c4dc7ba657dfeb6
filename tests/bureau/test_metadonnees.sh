#!/bin/bash
# The desktop entry and the AppStream metadata speak English first, with
# French as their translation, so that a desktop in either language finds
# the program ("calculator" as well as "calculatrice"); both validators
# (AppStream's pedantic one, without the network) stay clean; and the entry
# promises startup notification, which the program honours.
set -u
bureau=$1 meta=$2
echouer() { echo "ÉCHEC: $*" >&2; exit 1; }
for o in desktop-file-validate appstreamcli xmllint; do
    command -v "$o" >/dev/null || { echo "$o absent : sauté"; exit 77; }
done

sortie=$(desktop-file-validate "$bureau" 2>&1) && [ -z "$sortie" ] || echouer "desktop-file-validate: $sortie"
sortie=$(appstreamcli validate --pedantic --no-net "$meta" 2>&1) || echouer "appstreamcli: $sortie"
! grep -Eq '^[EW]:' <<<"$sortie" || echouer "appstreamcli: $sortie"

cle() { sed -n "s/^$1=//p" "$bureau"; }
[ "$(cle GenericName)" = Calculator ] || echouer "GenericName=$(cle GenericName)"
[ "$(cle 'GenericName\[fr\]')" = Calculatrice ] || echouer "GenericName[fr]=$(cle 'GenericName\[fr\]')"
[ -n "$(cle 'Comment\[fr\]')" ] && [ "$(cle Comment)" != "$(cle 'Comment\[fr\]')" ] || echouer "Comment sans traduction"
for mot in calculator math stopwatch timer alarm; do
    grep -q "^Keywords=\(.*;\)\?$mot;" "$bureau" || echouer "Keywords sans « $mot »"
done
for mot in calculatrice chronomètre minuteur réveil; do
    grep -q "^Keywords\[fr\]=\(.*;\)\?$mot;" "$bureau" || echouer "Keywords[fr] sans « $mot »"
done
[ "$(cle StartupNotify)" = true ] || echouer "StartupNotify=$(cle StartupNotify)"

# In the metadata, each text once in English (no xml:lang) and once in French.
compter() { xmllint --xpath "count($1)" "$meta"; }
for e in summary 'description/p' 'description/ul/li' 'screenshots/screenshot/caption'; do
    anglais=$(compter "/component/$e[not(@xml:lang)]")
    francais=$(compter "/component/$e[@xml:lang='fr']")
    [ "$anglais" -ge 1 ] && [ "$anglais" = "$francais" ] || echouer "$e : $anglais en anglais, $francais en français"
done
[ "$(xmllint --xpath 'string(/component/summary[not(@xml:lang)])' "$meta")" = "$(cle Comment)" ] ||
    echouer "summary et Comment diffèrent"
[ "$(compter '/component/screenshots/screenshot/image')" = 1 ] || echouer "capture sans image"
echo "ok: anglais d'abord, [fr] et xml:lang=\"fr\" pour chaque texte, validateurs propres, StartupNotify=true"
