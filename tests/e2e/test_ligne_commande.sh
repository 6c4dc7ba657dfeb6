#!/bin/bash
# The command line, without any display: --help and --version answer on
# standard output with status 0; any other argument gets a one-line error
# and the usage on standard error, with status 2.
. "$(dirname "$0")/lib.sh"

# lancer ARG...: runs the program without a display; sets STATUT, OUT, ERR.
lancer() {
    STATUT=0
    (cd "$DOSSIER" && env -u DISPLAY "$VORNICELLE_BIN" "$@" >"$DOSSIER/out" 2>"$DOSSIER/err") || STATUT=$?
    OUT=$(cat "$DOSSIER/out")
    ERR=$(cat "$DOSSIER/err")
}
USAGE="Usage : vornicelle [--help | --version]"

lancer --version
[ "$STATUT" -eq 0 ] && [ "$OUT" = "Vornicelle 26.2" ] && [ -z "$ERR" ] ||
    echouer "--version: statut $STATUT, sortie « $OUT », erreurs « $ERR »"
echo "ok: --version affiche « $OUT »"

lancer --help
[ "$STATUT" -eq 0 ] && [ -z "$ERR" ] || echouer "--help: statut $STATUT, erreurs « $ERR »"
[ "$(head -n 1 "$DOSSIER/out")" = "$USAGE" ] || echouer "--help: première ligne « $(head -n 1 "$DOSSIER/out") »"
for mot in Calculatrice --help --version; do
    grep -q -- "$mot" "$DOSSIER/out" || echouer "--help ne parle pas de « $mot »"
done
echo "ok: --help affiche l'usage et la description"

# An answer that cannot be written is a failure, not a success.
statut=0
env -u DISPLAY "$VORNICELLE_BIN" --version >/dev/full 2>"$DOSSIER/err" || statut=$?
[ "$statut" -eq 1 ] && grep -q "écriture impossible" "$DOSSIER/err" ||
    echouer "--version vers /dev/full: statut $statut, erreurs « $(cat "$DOSSIER/err") »"
echo "ok: --version vers une sortie pleine: statut 1"

# Bad arguments, each with the error line that names it.
declare -A ERREURS=(
    [--aide]="vornicelle : option inconnue « --aide »"
    [-h]="vornicelle : option inconnue « -h »"
    [calcul]="vornicelle : argument inattendu « calcul »"
    [--]="vornicelle : option inconnue « -- »"
)
for arg in "${!ERREURS[@]}"; do
    lancer "$arg"
    [ "$STATUT" -eq 2 ] && [ -z "$OUT" ] || echouer "$arg: statut $STATUT, sortie « $OUT »"
    [ "$ERR" = "${ERREURS[$arg]}"$'\n'"$USAGE" ] || echouer "$arg: erreurs « $ERR »"
done
# A known option does not excuse a bad one after it.
lancer --version --verbose
[ "$STATUT" -eq 2 ] && [ -z "$OUT" ] && [ "$(head -n 1 "$DOSSIER/err")" = "vornicelle : option inconnue « --verbose »" ] ||
    echouer "--version --verbose: statut $STATUT, sortie « $OUT », erreurs « $ERR »"
echo "ok: un argument inconnu donne une ligne d'erreur, l'usage et le statut 2"
