#!/bin/bash
# The program under a window manager that reparents its window into a frame
# (GESTIONNAIRE=openbox, the default) or under Weston through Xwayland
# (GESTIONNAIRE=weston: Weston nested in the test's X server, the program on
# Weston's Xwayland, the pointer and clicks sent to Weston's window). There,
# Tk's idea of where its window is (winfo rootx, rooty) may be wrong
# (Weston: 27 pixels too high), so every place below is read from the X
# server (xwininfo). A calculation clicked on the keypad; the stopwatch's
# tooltip, shown once (the same popup window for a second and a half: no
# flicker), just below the button and never under the pointer, and gone
# when the pointer leaves; and with an alarm armed, the close question,
# answered "Oui". Skipped (77) when the manager is not installed.
. "$(dirname "$0")/lib.sh"
GESTIONNAIRE=${GESTIONNAIRE:-openbox}
ENTREE=$DISPLAY  # the X server that the pointer and clicks go to
GESTION_PID=
arreter_gestionnaire() { [ -n "$GESTION_PID" ] && kill "$GESTION_PID" 2>/dev/null; wait 2>/dev/null; }
trap 'nettoyer_tout' EXIT
nettoyer_tout() { [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null; arreter_gestionnaire; nettoyer; }

case "$GESTIONNAIRE" in
    openbox)
        command -v openbox >/dev/null || { echo "openbox absent (paquet openbox) : sauté"; exit 77; }
        openbox --sm-disable >"$DOSSIER/gestionnaire.log" 2>&1 &
        GESTION_PID=$!
        # Running once it owns the screen's window-manager selection.
        for _ in $(seq 1 100); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
            sleep 0.05
        done
        xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || echouer "openbox ne démarre pas"
        ;;
    weston)
        for o in weston Xwayland; do
            command -v "$o" >/dev/null || { echo "$o absent (paquets weston, xwayland) : sauté"; exit 77; }
        done
        export XDG_RUNTIME_DIR="$DOSSIER/xdg"
        mkdir -m 700 "$XDG_RUNTIME_DIR"
        # Its window at the X server's corner, its output 1:1 with it.
        weston --backend=x11-backend.so --xwayland --no-config --socket=vornicelle-essai \
            --width=1000 --height=740 >"$DOSSIER/gestionnaire.log" 2>&1 &
        GESTION_PID=$!
        xwayland=
        for _ in $(seq 1 200); do
            xwayland=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$DOSSIER/gestionnaire.log")
            [ -n "$xwayland" ] && break
            sleep 0.05
        done
        [ -n "$xwayland" ] || echouer "Weston ne démarre pas : $(tail -n 5 "$DOSSIER/gestionnaire.log")"
        export DISPLAY=$xwayland
        ;;
    *) echouer "GESTIONNAIRE inconnu : $GESTIONNAIRE" ;;
esac
pointeur() { DISPLAY=$ENTREE xdotool mousemove --sync "$1" "$2"; }

# An alarm armed two hours from now, for the close question.
printf '1,%d,%d' $(( (10#$(date +%H) + 2) % 24 )) $(( 10#$(date +%M) )) >"$DOSSIER/vornicelle_reveil.txt"
demarrer_app
# Weston's pointer is seen once it has come into Weston's window from outside.
pointeur 1020 765

# boite W: x y width height of window W on the screen, as the X server has it.
boite() {
    xwininfo -id "$(tk "winfo id $1")" |
        awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} /Width:/ {w = $2} /Height:/ {h = $2}
             END {print x, y, w, h}'
}
# cliquer_reel W: a real click in the middle of window W.
cliquer_reel() {
    local x y w h
    read -r x y w h < <(boite "$1")
    pointeur $((x + w / 2)) $((y + h / 2))
    DISPLAY=$ENTREE xdotool click 1
    attendre_idle
}
touche() { cliquer_reel "$(tk "grid slaves . -row $1 -column $2")"; }

# 1. 7 + 5 = on the keypad.
touche 8 0; touche 11 3; touche 9 1; touche 11 2
for _ in $(seq 1 50); do [ "$(texte_ecran)" = 12 ] && break; sleep 0.1; done
[ "$(texte_ecran)" = 12 ] || echouer "7 + 5 = donne « $(texte_ecran) »"

# 2. The stopwatch's tooltip.
B=$(tk 'grid slaves . -row 7 -column 0')
read -r bx by bw bh < <(boite "$B")
pointeur $((bx + bw / 2)) $((by + bh / 2))
for _ in $(seq 1 50); do [ "$(tk "winfo exists $B.tooltip")" = 1 ] && break; sleep 0.1; done
[ "$(tk "winfo exists $B.tooltip")" = 1 ] || echouer "pas d'infobulle sur le chronomètre"
# The popup's X window: a popup hidden and shown again is a new one.
popup() { tk "if {[winfo exists $B.tooltip]} {winfo id $B.tooltip} else {list aucune}"; }
id=$(popup)
for _ in $(seq 1 15); do
    sleep 0.1
    [ "$(popup)" = "$id" ] || echouer "l'infobulle clignote : $id, puis $(popup)"
done
read -r px py pw ph < <(boite "$B.tooltip")
[ "$px $py" = "$((bx + 1)) $((by + 40))" ] ||
    echouer "infobulle en $px,$py ; le bouton en $bx,$by (${bw}x$bh)"
eval "$(DISPLAY=$ENTREE xdotool getmouselocation --shell)"
[ "$X" -ge "$px" ] && [ "$X" -lt $((px + pw)) ] && [ "$Y" -ge "$py" ] && [ "$Y" -lt $((py + ph)) ] &&
    echouer "infobulle ($px,$py ${pw}x$ph) sous le pointeur ($X,$Y)"
cliquer_reel .ecran
for _ in $(seq 1 50); do [ "$(tk "winfo exists $B.tooltip")" = 0 ] && break; sleep 0.1; done
[ "$(tk "winfo exists $B.tooltip")" = 0 ] || echouer "l'infobulle reste après le départ du pointeur"

# 3. The close question, answered "Oui".
"$FERMER" "$FENETRE" || echouer "requête de fermeture non envoyée"
for _ in $(seq 1 50); do [ "$(tk 'winfo ismapped .__tk__messagebox.yes' 2>/dev/null)" = 1 ] && break; sleep 0.1; done
[ "$(tk 'winfo ismapped .__tk__messagebox.yes' 2>/dev/null)" = 1 ] || echouer "la question de fermeture n'apparaît pas"
cliquer_reel .__tk__messagebox.yes
for _ in $(seq 1 100); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$APP_PID" 2>/dev/null && echouer "le programme n'a pas quitté après Oui"
wait "$APP_PID"; statut=$?
APP_PID=
[ "$statut" -eq 0 ] || echouer "statut de sortie $statut"
echo "ok ($GESTIONNAIRE) : 7 + 5 = 12, infobulle montrée une fois en $px,$py sous le bouton ($bx,$by), jamais sous le pointeur, question de fermeture"
