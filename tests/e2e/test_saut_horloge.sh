#!/bin/bash
# The wall clock set forward an hour and back ten minutes under the running
# program (libfaketime, its offset read afresh from a file at every reading
# of the clock; the clock that never jumps left alone): the stopwatch and
# the countdown go on as if nothing happened, their ticks keep coming, and
# an alarm whose minute the jump skipped rings at once, as it does across
# the skipped hour of summer time, 23 hours on, and once only across a jump
# back. Real clicks, in the Paris time zone.
. "$(dirname "$0")/lib.sh"
export TZ=Europe/Paris

FAUX=
for f in /usr/lib/*/faketime/libfaketimeMT.so.1 /usr/lib/faketime/libfaketimeMT.so.1; do
    [ -f "$f" ] && FAUX=$f && break
done
if [ -z "$FAUX" ]; then
    echo "libfaketime absente (paquet faketime, scripts/deps.sh) ; test sauté"
    exit 77
fi

# A program built with AddressSanitizer wants its runtime first of all;
# libfaketime only wraps the clock's calls and may come before it.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

DECALAGE="$DOSSIER/decalage.txt"
echo "+0" >"$DECALAGE"
cat >"$DOSSIER/lancer.sh" <<FIN
#!/bin/sh
LD_PRELOAD="$FAUX" FAKETIME_TIMESTAMP_FILE="$DECALAGE" FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1 \\
    exec "$VORNICELLE_BIN"
FIN
chmod +x "$DOSSIER/lancer.sh"
VORNICELLE_BIN="$DOSSIER/lancer.sh"

# sauter SECONDES: the program's wall clock is now SECONDES off the real one;
# checked through the program's own reading of it.
sauter() {
    # An offset needs its sign: "+3600", "-600", "+0".
    if [ "$1" -ge 0 ]; then echo "+$1"; else echo "$1"; fi >"$DECALAGE"
    local ecart lu
    lu=$(tk "clock seconds")
    [[ "$lu" =~ ^[0-9]+$ ]] || echouer "clock seconds dans le programme: « $lu » ($(tk "clock seconds" 2>&1))"
    ecart=$(( lu - $(date +%s) ))
    [ "$ecart" -ge $(($1 - 5)) ] && [ "$ecart" -le $(($1 + 5)) ] ||
        echouer "l'horloge du programme est à $ecart s de la vraie au lieu de $1 s"
}
# secondes_chrono: the stopwatch's reading "⏱ MM:SS.t" in tenths of a second.
dixiemes_chrono() {
    local t
    t=$(texte_ecran)
    [[ "$t" =~ ^⏱\ ([0-9]+):([0-9]{2})\.([0-9])$ ]] || echouer "lecture du chronomètre: « $t »"
    echo $(( (10#${BASH_REMATCH[1]} * 60 + 10#${BASH_REMATCH[2]}) * 10 + BASH_REMATCH[3] ))
}
secondes_minuteur() {
    local t
    t=$(texte_ecran)
    [[ "$t" =~ ^⏳\ ([0-9]+)\.([0-9]{2})$ ]] || { echo "-1"; return; }
    echo $(( 10#${BASH_REMATCH[1]} * 60 + 10#${BASH_REMATCH[2]} ))
}
# recliquer ROW COLUMN: a click, the pointer moved away first: where it
# already is, xdotool's --sync would wait in vain for it to get there.
recliquer() { xdotool mousemove 0 0; cliquer "$@"; }
# taper TEXTE: digits and "." clicked on the keypad.
taper() {
    local i c
    for ((i = 0; i < ${#1}; i++)); do
        c=${1:i:1}
        case $c in
            7) recliquer 8 0 ;; 8) recliquer 8 1 ;; 9) recliquer 8 2 ;;
            4) recliquer 9 0 ;; 5) recliquer 9 1 ;; 6) recliquer 9 2 ;;
            1) recliquer 10 0 ;; 2) recliquer 10 1 ;; 3) recliquer 10 2 ;;
            0) recliquer 11 0 ;; .) recliquer 11 1 ;;
        esac
    done
}
# alarmes: how many times the alarm sound was played.
alarmes() { lignes_journal | grep -c ' trim 0\.3 '; }
# attendre_texte TEXTE S: until the field shows TEXTE, at most S seconds.
attendre_texte() {
    for _ in $(seq 1 $(($2 * 10))); do
        [ "$(texte_ecran)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
# decompte_saut SAUT ATTENTE MIN MAX ALARMES LIBELLE: a countdown of 6 s
# typed and started, the clock put SAUT seconds off a second later; ATTENTE
# seconds after that, MIN to MAX seconds are left; it ends, and the alarm
# sound has then played ALARMES times in all. LIBELLE names the jump.
decompte_saut() {
    local reste
    taper 6
    recliquer 7 1
    sleep 1
    sauter "$1"
    sleep "$2"
    reste=$(secondes_minuteur)
    [ "$reste" -ge "$3" ] && [ "$reste" -le "$4" ] || echouer "décompte après $6: « $(texte_ecran) »"
    attendre_texte "Temps écoulé !" 10 || echouer "le décompte ne finit pas après $6: « $(texte_ecran) »"
    [ "$(alarmes)" = "$5" ] || echouer "sons d'alarme: $(lignes_journal)"
    echo "ok: décompte de 6 s à travers $6 (il restait $reste s)"
}

demarrer_app

# 1. The stopwatch, running across a jump forward, then paused and
#    continued across a jump back.
recliquer 7 0
sleep 1.5
sauter 3600
sleep 1
avant=$(dixiemes_chrono)
[ "$avant" -ge 20 ] && [ "$avant" -lt 100 ] || echouer "chronomètre après +1 h: $(texte_ecran)"
recliquer 7 0
pause=$(dixiemes_chrono)
sauter -600
sleep 1
[ "$(dixiemes_chrono)" = "$pause" ] || echouer "chronomètre en pause après −10 min: $(texte_ecran)"
recliquer 7 0
sleep 1.5
apres=$(dixiemes_chrono)
# Its ticks still come (Tcl's own timers would wait ten minutes here).
[ "$apres" -ge $((pause + 8)) ] && [ "$apres" -lt $((pause + 80)) ] ||
    echouer "chronomètre repris après −10 min: $(texte_ecran) (en pause à $pause dixièmes)"
echo "ok: chronomètre à travers +1 h et −10 min ($avant, $pause, $apres dixièmes)"

# 2. A countdown of 6 s across a jump forward: it does not end at once; it
#    ends when its time is up, with the alarm sound.
recliquer 5 3  # "C": the stopwatch stops, the field shows "0"
sauter 0
decompte_saut 3600 1 2 5 1 "+1 h"

# 3. The same across a jump back: its readings go on and it ends.
attendre_texte 0 6 || echouer "pas de retour à 0 après la fin: « $(texte_ecran) »"
decompte_saut -600 1.5 1 4 2 "−10 min"

# 4. The alarm, armed two minutes ahead; the clock jumps five minutes on:
#    it rings at the next check, once.
attendre_texte 0 6 || echouer "pas de retour à 0 après la fin: « $(texte_ecran) »"
# Never hour 0: typed first, its "0" would be the field's lone "0", and the
# point would replace it. From 00:00 to 01:00 the clock is put an hour on.
decalage=-600
maintenant=$(tk 'clock seconds')
if [ "$(date -d "@$((maintenant + 120))" +%H)" = 00 ]; then
    decalage=3600
    sauter $decalage
    maintenant=$(tk 'clock seconds')
fi
alarme=$(date -d "@$((maintenant + 120))" +%H.%M)
recliquer 5 3
taper "$alarme"
recliquer 7 2
vrai_titre=$(tk 'wm title .')
[ "$vrai_titre" = "Réveil à ${alarme/./:}" ] || echouer "titre après armement: $vrai_titre"
sauter $((decalage + 300))
attendre_texte "⏰ ${alarme/./:}" 5 || echouer "le réveil n'a pas sonné après le saut: « $(texte_ecran) »"
[ "$(tk 'wm title .')" = "Vornicelle 26.2" ] || echouer "titre après sonnerie: $(tk 'wm title .')"
sleep 2
[ "$(alarmes)" = 3 ] || echouer "le réveil n'a pas sonné une fois: $(lignes_journal)"
echo "ok: réveil de $alarme sonné après un saut de 5 min"

# reveil_apres_saut LOCALE ALARME SAUT ATTENTE LIBELLE: the clock put at
# LOCALE (a Paris date and time), ALARME typed and armed, then, when SAUT
# is not 0, the clock moved SAUT seconds: within ATTENTE seconds the alarm
# rings, once.
reveil_apres_saut() {
    local a avant cible
    avant=$(alarmes)
    cible=$(date -d "$1" +%s)
    sauter $((cible - $(date +%s)))
    recliquer 5 3
    taper "$2"
    recliquer 7 2
    [ "$(tk 'wm title .')" = "Réveil à $(printf '%02d:%s' "${2%%.*}" "${2#*.}")" ] ||
        echouer "$5: titre après armement: $(tk 'wm title .')"
    [ "$3" -ne 0 ] && sauter $(( $(tk 'clock seconds') - $(date +%s) + $3 ))
    a="⏰ $(printf '%02d:%s' "${2%%.*}" "${2#*.}")"
    attendre_texte "$a" "$4" || echouer "$5: pas de sonnerie: « $(texte_ecran) », $(tk 'clock format [clock seconds]')"
    sleep 2
    [ "$(alarmes)" = $((avant + 1)) ] || echouer "$5: sonné $(($(alarmes) - avant)) fois"
    echo "ok: $5"
}

# 5. The spring change: from 01:59:50 the clock goes to 03:00:00, and the
#    alarm of 02:30, a minute that never shows that night, rings then.
reveil_apres_saut "2026-03-29 01:59:50" 2.30 0 15 "réveil de 02:30 au passage à l'heure d'été"
# 6. 23 hours on, past the alarm minute.
reveil_apres_saut "2026-03-30 10:00:50" 10.30 $((23 * 3600)) 5 "réveil de 10:30 après un saut de 23 h"
# 7. Armed after its minute (tomorrow's), then the clock set back over it:
#    it rings when the minute comes round, once.
reveil_apres_saut "2026-03-30 05:02:30" 5.01 -95 15 "réveil de 05:01 après un retour en arrière"

fermer_app || echouer "statut de sortie $?"
echo "ok: saut d'horloge"
