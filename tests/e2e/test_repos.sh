#!/bin/bash
# The program at rest, with the focus in the display and real key presses
# (xdotool). The display's cursor blinks as Tk's entries do, and stays lit
# once the user has left the program alone for 10 s (no key, no click, no
# change of focus); the program then wakes only for its own timers: here
# the date line, every 20 s (no alarm is armed). A key press makes the
# cursor blink again. Wake-ups are counted by the kernel: the voluntary
# context switches of every thread of the program and of its sound helper
# (/proc/PID/task/*/status), while nothing is asked of the program.
. "$(dirname "$0")/lib.sh"

# commutations: the voluntary context switches of the program and its
# children so far.
commutations() {
    local p
    for p in $APP_PID $(pgrep -P "$APP_PID"); do cat /proc/"$p"/task/*/status 2>/dev/null; done |
        awk '/^voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}
# reveils SECONDS: how many times the program woke in SECONDS seconds.
reveils() {
    local avant
    avant=$(commutations)
    sleep "$1"
    echo $(($(commutations) - avant))
}
# champ FILE: the display's inside (its text and cursor, without its border
# and ring), as the screen shows it.
champ() {
    local nom=$1 boite
    boite=$(tk 'set m [expr {[.ecran cget -bd] + [.ecran cget -highlightthickness]}]
        list [expr {[winfo width .ecran] - 2 * $m}] [expr {[winfo height .ecran] - 2 * $m}] [expr {[winfo rootx .ecran] - [winfo rootx .] + $m}] [expr {[winfo rooty .ecran] - [winfo rooty .] + $m}]')
    set -- $boite
    import -window "$FENETRE" -strip "$DOSSIER/$nom.brut.png"
    convert "$DOSSIER/$nom.brut.png" -crop "${1}x${2}+${3}+${4}" +repage -alpha off -strip "$DOSSIER/$nom.png"
}
pareils() { [ "$(compare -metric AE "$DOSSIER/$1.png" "$DOSSIER/$2.png" null: 2>&1)" = 0 ]; }
# Rest: at most 2 wake-ups a second. One refresh of the date line costs
# about 8 switches of the program's two threads (its own and Tcl's
# notifier), and 15 s hold at most one. The blinking cursor costs 10 to 20
# a second.
REPOS_S=15 REPOS_MAX=30
CLIGNOTE_S=5 CLIGNOTE_MIN=20

demarrer_app
xdotool windowfocus --sync "$FENETRE"
xdotool mousemove --sync 1 "$(($(tk 'winfo screenheight .') - 1))"  # away from every control
attendre_idle
[ "$(tk focus)" = .ecran ] || echouer "focus au démarrage sur « $(tk focus) »"
CLIGNOTE=$(tk '.ecran cget -insertofftime')
[ "$CLIGNOTE" -gt 0 ] || echouer "le curseur ne clignote pas au démarrage (-insertofftime $CLIGNOTE)"
xdotool key 7
attendre_idle
[ "$(texte_ecran)" = 7 ] || echouer "« 7 » tapé donne « $(texte_ecran) »"

# 10 s and more after that key, nothing asked of the program meanwhile.
sleep 11
n=$(reveils $REPOS_S)
echo "au repos: $n réveils en $REPOS_S s"
[ "$n" -le $REPOS_MAX ] || echouer "au repos, $n réveils en $REPOS_S s (au plus $REPOS_MAX attendus)"
[ "$(tk '.ecran cget -insertofftime')" = 0 ] || echouer "au repos, le curseur clignote encore"
# Lit, and steady: the same on the screen three times over a second.
for i in 1 2 3; do
    champ repos$i
    sleep 0.35
done
pareils repos1 repos2 && pareils repos1 repos3 || echouer "au repos, le curseur change à l'écran"
echo "ok: au repos, curseur fixe"

# A key that types nothing: the cursor blinks again.
xdotool key Shift_L
n=$(reveils $CLIGNOTE_S)
echo "après une touche: $n réveils en $CLIGNOTE_S s"
[ "$n" -ge $CLIGNOTE_MIN ] || echouer "après une touche, $n réveils en $CLIGNOTE_S s (au moins $CLIGNOTE_MIN attendus)"
[ "$(tk '.ecran cget -insertofftime')" = "$CLIGNOTE" ] || echouer "après une touche, le curseur ne clignote pas"
[ "$(texte_ecran)" = 7 ] || echouer "Maj a changé l'écran en « $(texte_ecran) »"
echo "ok: une touche relance le clignotement"

# What the cursor at rest showed was the cursor: without the focus, the
# field shows none.
tk 'focus .' >/dev/null
attendre_idle
champ sans_focus
pareils repos1 sans_focus && echouer "au repos, le curseur n'est pas visible"
echo "ok: au repos, le curseur est visible"

fermer_app || echouer "statut de sortie $?"
[ ! -s "$DOSSIER/stderr.txt" ] || echouer "stderr: $(cat "$DOSSIER/stderr.txt")"
echo "ok: fermé, statut 0"
