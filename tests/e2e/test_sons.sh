#!/bin/bash
# Where the real program finds its sound file, and what it does without a
# player:
#  - a copy of the program beside a share/vornicelle folder holding
#    vornicelle.wav plays from that folder, also when started through a
#    symbolic link; with the file gone it plays from the working directory,
#    and with the file back from the folder again (decided at every sound);
#  - with no `play` to be found, the keys still type and "=" still works;
#  - a player inherits no descriptor of ours (the helper's socket, the X
#    connection…), started by the helper or by the program itself;
#  - the helper killed with kill -9, the next clicks still play (started by
#    the program itself), and the helper is collected;
#  - players that hang stop at 16 running, whether the helper or the
#    program starts them; once they end, a click plays again.
. "$(dirname "$0")/lib.sh"

CONSTRUIT=$VORNICELLE_BIN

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

# A player of the test's own, first on PATH: it notes its pid and the
# descriptors it was started with (those of `ls`, which inherits them), then
# its arguments, and hangs while $DOSSIER/suspendre exists, as a player
# whose sound device never answers does.
mkdir "$DOSSIER/lecteur"
cat >"$DOSSIER/lecteur/play" <<FIN
#!/bin/sh
echo \$\$ >> "$DOSSIER/pids"
ls -l /proc/self/fd > "$DOSSIER/fd.\$\$"
printf '%s\n' "\$*" >> "$VORNICELLE_TEST_LOG"
[ -e "$DOSSIER/suspendre" ] && exec sleep 600
exit 0
FIN
chmod +x "$DOSSIER/lecteur/play"
export PATH="$DOSSIER/lecteur:$PATH"
VORNICELLE_BIN=$CONSTRUIT
rm -f "$VORNICELLE_TEST_LOG"

relacher() {
    rm -f "$DOSSIER/suspendre"
    local p
    for p in $(cat "$DOSSIER/pids" 2>/dev/null); do kill -9 "$p" 2>/dev/null; done
}
trap 'relacher; nettoyer' EXIT
# enfants PID: the children of process PID.
enfants() { cat "/proc/$1/task/$1/children" 2>/dev/null; }
# relais: the sound helper among the program's children.
relais() {
    local e
    for e in $(enfants "$APP_PID"); do
        [ "$(cat "/proc/$e/comm" 2>/dev/null)" = vornicelle-son ] && echo "$e"
    done
}
# vivants: how many of the players noted still run (neither ended nor defunct).
vivants() {
    local n=0 p s
    for p in $(cat "$DOSSIER/pids" 2>/dev/null); do
        s=$(cat "/proc/$p/stat" 2>/dev/null) || continue
        s=${s##*) }
        [ "${s%% *}" = Z ] || n=$((n + 1))
    done
    echo "$n"
}
# attendre_que COMMAND...: waits up to 10 s for COMMAND to succeed.
attendre_que() {
    for _ in $(seq 1 100); do "$@" && return 0; sleep 0.1; done
    "$@"
}
au_moins_lignes() { [ "$(lignes_journal | wc -l)" -ge "$1" ]; }
aucun_vivant() { [ "$(vivants)" = 0 ]; }
sans_enfant() { [ -z "$(enfants "$1")" ]; }
# sans_descripteur_en_plus: every player noted had only 0, 1 and 2 (besides
# the folder that `ls` reads).
sans_descripteur_en_plus() {
    local f en_plus n=0
    for f in "$DOSSIER"/fd.*; do
        n=$((n + 1))
        en_plus=$(awk '/ -> / && $(NF-2) > 2 && $NF !~ /^\/proc\/[0-9]+\/fd$/ {print $(NF-2), $NF}' "$f")
        [ -z "$en_plus" ] || echouer "un lecteur a hérité de : $en_plus"
    done
    [ "$n" = "$(wc -l <"$DOSSIER/pids")" ] || echouer "$n relevés de descripteurs pour $(wc -l <"$DOSSIER/pids") lecteurs"
}
# cliquer_vite ROW COLUMN N: N real clicks in a row on the grid cell.
cliquer_vite() {
    local w x y
    w=$(tk "grid slaves . -row $1 -column $2")
    x=$(tk "expr {[winfo rootx $w] + [winfo width $w] / 2}")
    y=$(tk "expr {[winfo rooty $w] + [winfo height $w] / 2}")
    xdotool mousemove --sync "$x" "$y" click --repeat "$3" --delay 20 1
    attendre_idle
}
# rejouer_puis_fermer: once the hanging players are gone, a click plays
# again; no player inherited a descriptor; the program closes.
rejouer_puis_fermer() {
    local avant
    avant=$(lignes_journal | wc -l)
    cliquer 9 1
    attendre_que au_moins_lignes $((avant + 1)) || echouer "plus de son une fois les lecteurs finis"
    sans_descripteur_en_plus
    fermer_app || echouer "statut de sortie $?"
}

demarrer_app
RELAIS=$(relais)
[ -n "$RELAIS" ] || echouer "pas de processus auxiliaire des sons"
cliquer 8 0
attendre_que au_moins_lignes 1 || echouer "pas de son par le processus auxiliaire"
# Two players that hang, then the helper killed.
touch "$DOSSIER/suspendre"
cliquer 8 1
cliquer 8 1
attendre_que au_moins_lignes 3 || echouer "les lecteurs suspendus n'ont pas démarré"
kill -9 "$RELAIS"
# Killed, it is defunct until the program collects it.
mort() { local e; e=$(awk '{print $3}' "/proc/$RELAIS/stat" 2>/dev/null); [ -z "$e" ] || [ "$e" = Z ]; }
attendre_que mort || echouer "le processus auxiliaire survit à kill -9"
for _ in 1 2 3 4 5; do cliquer 8 2; done
attendre_que au_moins_lignes 7 || echouer "après kill -9 du processus auxiliaire, $(($(lignes_journal | wc -l) - 3)) sons sur 5"
[ ! -e "/proc/$RELAIS" ] || echouer "le processus auxiliaire tué n'est pas récolté"
sans_descripteur_en_plus
echo "ok: aucun descripteur hérité ; après kill -9 du processus auxiliaire, $(($(lignes_journal | wc -l) - 3)) sons sur 5"

# Still hanging: the program's own players stop at 16.
cliquer_vite 9 0 40
sleep 1
n=$(enfants "$APP_PID" | wc -w)
[ "$n" = 16 ] || echouer "$n lecteurs lancés par le programme après 40 clics (16 au plus)"
relacher
attendre_que aucun_vivant || echouer "des lecteurs suspendus tournent encore"
rejouer_puis_fermer
echo "ok: 16 lecteurs suspendus au plus lancés par le programme, et de nouveau un son une fois finis"

# The same through the helper.
rm -f "$DOSSIER"/fd.* "$DOSSIER/pids" "$VORNICELLE_TEST_LOG"
touch "$DOSSIER/suspendre"
demarrer_app
RELAIS=$(relais)
[ -n "$RELAIS" ] || echouer "pas de processus auxiliaire des sons"
cliquer_vite 9 0 40
attendre_que au_moins_lignes 16 || echouer "moins de 16 lecteurs après 40 clics"
sleep 1
n=$(enfants "$RELAIS" | wc -w)
[ "$n" = 16 ] || echouer "$n lecteurs lancés par le processus auxiliaire après 40 clics (16 au plus)"
[ "$(vivants)" = 16 ] || echouer "$(vivants) lecteurs en vie après 40 clics (16 au plus)"
[ "$(relais)" = "$(echo $(enfants "$APP_PID"))" ] || echouer "le programme a lancé ses propres lecteurs : $(enfants "$APP_PID")"
relacher
attendre_que sans_enfant "$RELAIS" ||
    echouer "le processus auxiliaire ne récolte pas ses lecteurs : $(for e in $(enfants "$RELAIS"); do cut -d' ' -f1-3 "/proc/$e/stat"; done)"
rejouer_puis_fermer
echo "ok: 16 lecteurs suspendus au plus par le processus auxiliaire, et de nouveau un son une fois finis"
