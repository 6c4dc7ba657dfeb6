#!/bin/bash
# Where the real program finds its sound file, and what it does without a
# player:
#  - a copy of the program beside a share/vornicelle folder holding
#    vornicelle.wav plays from that folder, also when started through a
#    symbolic link; with the file gone it plays from the working directory,
#    and with the file back from the folder again (decided at every sound);
#  - with no `play` to be found, the keys still type and "=" still works.
. "$(dirname "$0")/lib.sh"

DONNEES=$(cd "$(dirname "$0")/../../data" && pwd)

ecran_vaut() { [ "$(texte_ecran)" = "$1" ] || echouer "$2: écran « $(texte_ecran) » au lieu de « $1 »"; }
# derniere_ligne_vaut N LIGNE: waits for the Nth line of the players, which
# must be LIGNE.
derniere_ligne_vaut() {
    for _ in $(seq 1 50); do
        [ "$(lignes_journal | wc -l)" -ge "$1" ] && break
        sleep 0.1
    done
    local l
    l=$(lignes_journal | sed -n "$1p")
    [ "$l" = "$2" ] || echouer "son n° $1: « $l » au lieu de « $2 »"
}

# A copy laid out as an installation: <prefix>/bin and <prefix>/share/vornicelle.
INST="$DOSSIER/inst"
mkdir -p "$INST/bin" "$INST/share/vornicelle"
cp "$VORNICELLE_BIN" "$INST/bin/vornicelle"
cp "$DONNEES/vornicelle.wav" "$INST/share/vornicelle/"
ln -s "$INST/bin/vornicelle" "$DOSSIER/lien-vornicelle"
[ ! -e "$DOSSIER/vornicelle.wav" ] || echouer "le dossier de lancement contient un vornicelle.wav"

VORNICELLE_BIN="$DOSSIER/lien-vornicelle"
demarrer_app
cliquer 8 0
derniere_ligne_vaut 1 "$INST/share/vornicelle/vornicelle.wav trim 0.0 0.1"
mv "$INST/share/vornicelle/vornicelle.wav" "$DOSSIER/mis-de-cote.wav"
cliquer 8 1
derniere_ligne_vaut 2 "$DOSSIER/vornicelle.wav trim 0.0 0.1"
mv "$DOSSIER/mis-de-cote.wav" "$INST/share/vornicelle/vornicelle.wav"
cliquer 8 2
derniere_ligne_vaut 3 "$INST/share/vornicelle/vornicelle.wav trim 0.0 0.1"
ecran_vaut 789 "trois clics"
fermer_app || echouer "statut de sortie $?"
echo "ok: le son vient du dossier installé, du dossier courant sans lui, et de nouveau du dossier installé"

# No player anywhere on PATH.
mkdir "$DOSSIER/vide"
rm -f "$VORNICELLE_TEST_LOG"
cat >"$DOSSIER/sans-play.sh" <<FIN
#!/bin/sh
PATH="$DOSSIER/vide" exec "$INST/bin/vornicelle"
FIN
chmod +x "$DOSSIER/sans-play.sh"
VORNICELLE_BIN="$DOSSIER/sans-play.sh"
demarrer_app
for case in "8 0" "11 3" "9 1"; do cliquer $case; done
ecran_vaut "7+5" "7 + 5 sans lecteur"
cliquer 11 2
ecran_vaut 12 "= sans lecteur"
cliquer 8 3; cliquer 11 0; cliquer 11 2
ecran_vaut "E : Division par 0" "/ 0 = sans lecteur"
fermer_app || echouer "statut de sortie $?"
[ ! -s "$VORNICELLE_TEST_LOG" ] || echouer "un lecteur a été lancé: $(lignes_journal)"
[ ! -s "$DOSSIER/stderr.txt" ] || echouer "stderr: $(cat "$DOSSIER/stderr.txt")"
echo "ok: sans lecteur, les touches tapent et = calcule, sans message"
