#!/bin/bash
# The countdown held by the stopwatch is resumed by real clicks, and a
# read-only minuteur.cfg is never written. The state files are read by the
# rule of writes: at start-up our own links are followed (links planted by
# another user: test_etat_lien_etranger.sh).
. "$(dirname "$0")/lib.sh"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"

CFG="$HOME/.config/vornicelle/minuteur.cfg"
taper() { tk ".ecran delete 0 end; .ecran insert 0 {$1}" >/dev/null; }
# The texts the program writes into the field, kept in order from the last
# `oublier_ecrits`: while the stopwatch runs it overwrites each countdown
# reading within 100 ms, and both timers may fall due together, so the field
# itself may never be seen showing one.
suivre_ecrits() {
    tk 'set ::ecrits {}
        proc noter_ecrit {commande op} { if {[lindex $commande 1] eq "insert"} { lappend ::ecrits [lindex $commande end] } }
        trace add execution .ecran enter noter_ecrit' >/dev/null
}
oublier_ecrits() { tk 'set ::ecrits {}' >/dev/null; }
# lecture_minuteur: the last countdown reading written since
# `oublier_ecrits`, waiting up to 5 s for one.
lecture_minuteur() {
    local t
    for _ in $(seq 1 100); do
        t=$(tk 'set t {}; foreach e $::ecrits { if {[string match "\u23f3*" $e]} { set t [string range $e 2 end] } }; set t')
        [ -n "$t" ] && { echo "$t"; return; }
        sleep 0.05
    done
}

# 1. Countdown 10, stopwatch, countdown: it resumes what was held, and the
# stored duration stays 10.
demarrer_app
suivre_ecrits
taper 10
cliquer 7 1
# Until the countdown has run a whole second (it shows 00.08 or less), so
# that what it holds differs from a new start.
for _ in $(seq 1 100); do
    case "$(lecture_minuteur)" in 00.0[0-8]) break ;; esac
    sleep 0.05
done
case "$(lecture_minuteur)" in 00.0[0-8]) ;; *) echouer "le décompte ne tourne pas: '$(lecture_minuteur)'" ;; esac
cliquer 7 0  # the stopwatch starts, the countdown pauses
[ "$(tk 'string match "\u23f1*" [.ecran get]')" = 1 ] || echouer "pas de chrono: $(texte_ecran)"
oublier_ecrits
cliquer 7 1  # the field holds the stopwatch's reading: a resume (a new start of 10 s would show 00.10 or 00.09)
lu=$(lecture_minuteur)
# How much is left depends on how long the clicks took on a loaded machine;
# below 9 s it is what was held. Reading the stopwatch's text as a duration
# would start 195 s and store it: the file and the label below catch that.
case "$lu" in 00.0[0-8]) ;; *) echouer "le décompte n'a pas repris: '$lu' (écran « $(texte_ecran) »)" ;; esac
[ "$(cat "$CFG")" = 10 ] || echouer "minuteur.cfg: $(cat "$CFG")"
[ "$(tk 'set b [grid slaves . -row 7 -column 1]; $b itemcget [lindex [$b find all] end] -text')" = "0.10" ] ||
    echouer "étiquette du minuteur"
fermer_app || echouer "statut de sortie $?"

# 2. A read-only minuteur.cfg keeps its content; the countdown runs.
printf 42 >"$CFG"
chmod 444 "$CFG"
demarrer_app
suivre_ecrits
taper 30
cliquer 7 1
lu=$(lecture_minuteur)
case "$lu" in 00.2[0-9]) ;; *) echouer "le décompte ne tourne pas: '$lu'" ;; esac
[ "$(cat "$CFG")" = 42 ] || echouer "minuteur.cfg en lecture seule remplacé: $(cat "$CFG")"
[ "$(ls -A "$(dirname "$CFG")")" = minuteur.cfg ] || echouer "fichiers en trop: $(ls -A "$(dirname "$CFG")")"
fermer_app || echouer "statut de sortie $?"

etiquette() { tk "set b [grid slaves . -row 7 -column $1]; \$b itemcget [lindex [\$b find all] end] -text"; }
h=$(( (10#$(date +%H) + 2) % 24 )); m=$(( 10#$(date +%M) ))
hhmm="$(printf '%02d:%02d' "$h" "$m")"

# 3. Our own links to both state files are read at start-up: the alarm is
# armed and the countdown's label shows the stored duration.
mkdir -p "$DOSSIER/ailleurs"
printf '1,%d,%d' "$h" "$m" >"$DOSSIER/ailleurs/reveil"
printf 42 >"$DOSSIER/ailleurs/minuteur"
chmod 644 "$CFG"
rm -f "$CFG"
ln -s "$DOSSIER/ailleurs/reveil" "$DOSSIER/vornicelle_reveil.txt"
ln -s "$DOSSIER/ailleurs/minuteur" "$CFG"
demarrer_app
[ "$(tk 'string match "R\u00e9veil \u00e0 *" [wm title .]')" = 1 ] || echouer "titre (nos liens): $(tk 'wm title .')"
[ "$(etiquette 2)" = "${hhmm/:/.}" ] || echouer "étiquette du réveil (nos liens): $(etiquette 2)"
[ "$(etiquette 1)" = "0.42" ] || echouer "étiquette du minuteur (nos liens): $(etiquette 1)"
[ ! -s "$DOSSIER/stderr.txt" ] || echouer "stderr: $(cat "$DOSSIER/stderr.txt")"
cliquer 7 2  # disarm, so that closing asks nothing
fermer_app || echouer "statut de sortie $?"
[ "$(cat "$DOSSIER/ailleurs/reveil")" = "0,$h,$m" ] || echouer "écrit à côté de notre lien: $(cat "$DOSSIER/ailleurs/reveil")"
rm -f "$DOSSIER/vornicelle_reveil.txt" "$CFG"

echo "ok: décompte repris après le chrono, minuteur.cfg en lecture seule gardé, nos liens lus au démarrage"
