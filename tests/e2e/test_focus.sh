#!/bin/bash
# The keyboard focus, seen on the screen, with real key presses (xdotool).
# The display field has the focus at start. Tab goes from it to the two
# angle-unit buttons, then to every gradient button, and round again. The
# control that has the focus shows a whole ring of one colour, as wide as
# the field's ring (1 pixel at 96 dpi, 2 at 192), whose contrast with the
# window, read from the screen's pixels, is at least 7:1 and above that of
# the field's ring without the focus; with what lies inside it (the
# buttons' dark line, the field's solid border) it stands out at least 3:1
# from the same pixels without the focus, all round; the four buttons with
# a tooltip show it while they have the focus; nothing else on the screen changes,
# and nothing moves. At 96 dpi the window with the focus taken from every
# control is, pixel for pixel, the reference taken before the rings were
# added (the date line's row masked; on Tk 9.0 the radio indicators too,
# see below): the hidden rings leave no trace. The radio buttons' indicators are 10 pixels across
# times the scale (ECHELLE, 1 by default).
. "$(dirname "$0")/lib.sh"
ECHELLE=${ECHELLE:-1}
REFERENCE="$(dirname "$0")/fenetre_sans_focus_96dpi.png"
CHAMP=.ecran DEGRES=.cadre_radio.degres RADIANS=.cadre_radio.radians
ANNEAU=$ECHELLE  # 1 pixel at 96 dpi

# boites: one line per window of ". $CHAMP $DEGRES $RADIANS" and each
# button: its x y width height from the main window's corner.
boites() {
    tk "join [lmap w {. $CHAMP $DEGRES $RADIANS $BOUTONS} {list [expr {[winfo rootx \$w] - [winfo rootx .]}] [expr {[winfo rooty \$w] - [winfo rooty .]}] [winfo width \$w] [winfo height \$w]}] \n"
}
# boite W: x y width height of window W (one of those), as at start-up.
declare -A BOITE
boite() { echo "${BOITE[$1]}"; }
# The date line, whose text follows the clock, is painted black.
capturer() { capture_sans_date "$DOSSIER/$1.png"; }
# pixels IMAGE X Y W H: "x y #RRGGBB" for each pixel of that rectangle.
pixels() {
    convert "$DOSSIER/$1.png" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 txt:- |
        awk 'NR > 1 { split($1, p, /[,:]/); for (i = 2; i <= NF; i++) if ($i ~ /^#/) c = $i; print p[1], p[2], toupper(substr(c, 1, 7)) }'
}
# bande IMAGE W DEPTH WIDTH: the colours, one per line, of the band WIDTH
# pixels wide that lies DEPTH pixels inside the edge of window W.
bande() {
    set -- "$1" $(boite "$2") "$3" "$4"
    pixels "$1" "$2" "$3" "$4" "$5" | awk -v w="$4" -v h="$5" -v d="$6" -v e="$7" '{
        x = $1; y = $2
        dedans = x >= d && y >= d && x < w - d && y < h - d
        coeur = x >= d + e && y >= d + e && x < w - d - e && y < h - d - e
        if (dedans && !coeur) print $3 }' | sort -u
}
# contraste C1 C2: the WCAG contrast ratio of two colours #RRGGBB.
contraste() {
    awk -v a="$1" -v b="$2" '
        function hexa(s,   i, v) { v = 0; for (i = 1; i <= 2; i++) v = v * 16 + index("0123456789ABCDEF", substr(s, i, 1)) - 1; return v }
        function lin(c) { c /= 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
        function lum(c) { return 0.2126 * lin(hexa(substr(c, 2, 2))) + 0.7152 * lin(hexa(substr(c, 4, 2))) + 0.0722 * lin(hexa(substr(c, 6, 2))) }
        BEGIN { x = lum(a) + 0.05; y = lum(b) + 0.05; printf "%.2f\n", (x > y ? x / y : y / x) }'
}
# contraste_anneau W: how far the ring of window W stands out from the same
# pixels without the focus, where it shows least. The ring's band, two
# rings wide (the gradient buttons' yellow line and their dark one inside
# it), is read in the capture with the focus on W and in the one without
# it; each place along the edge (a column of the top and bottom sides, a
# row of the left and right ones, each corner's square) counts by its pixel
# across the band that changed the most (the WCAG ratio of its two
# colours); the figure is the least of those places.
contraste_anneau() {
    set -- "$1" $(boite "$1")
    local bande=$((2 * ANNEAU))
    paste -d' ' <(pixels sans_focus "$2" "$3" "$4" "$5") <(pixels "$1" "$2" "$3" "$4" "$5") |
        awk -v w="$4" -v h="$5" -v b="$bande" '
        function hexa(s,   i, v) { v = 0; for (i = 1; i <= 2; i++) v = v * 16 + index("0123456789ABCDEF", substr(s, i, 1)) - 1; return v }
        function lin(c) { c /= 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
        function lum(c) { return 0.2126 * lin(hexa(substr(c, 2, 2))) + 0.7152 * lin(hexa(substr(c, 4, 2))) + 0.0722 * lin(hexa(substr(c, 6, 2))) }
        {
            x = $1; y = $2
            g = x < b; d = x >= w - b; hh = y < b; bb = y >= h - b
            if ((g || d) && (hh || bb)) k = "coin" g hh
            else if (hh) k = "h" x; else if (bb) k = "b" x; else if (g) k = "g" y; else if (d) k = "d" y; else next
            u = lum($3) + 0.05; v = lum($6) + 0.05; c = u > v ? u / v : v / u
            if (!(k in m) || c > m[k]) { m[k] = c; q[k] = $3 "→" $6 }
        }
        END { min = 1e9; for (k in m) if (m[k] < min) { min = m[k]; o = k }; printf "%.2f %s:%s\n", min, o, q[o] }'
}
au_moins() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }
plus_que() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

demarrer_app
# The gradient buttons, in reading order (rows from the top, each from the left).
BOUTONS=$(tk 'join [lmap e [lsort -integer -index 0 [lmap w [grid slaves .] {
    if {[winfo class $w] ne "Canvas"} continue
    array set g [grid info $w]
    list [expr {$g(-row) * 10 + $g(-column)}] $w }]] {lindex $e 1}]')
[ "$(echo $BOUTONS | wc -w)" = 28 ] || echouer "boutons dégradés: $BOUTONS"
xdotool windowfocus --sync "$FENETRE"
xdotool mousemove --sync 1 "$(($(tk 'winfo screenheight .') - 1))"  # away from every control
attendre_idle
[ "$(tk focus)" = $CHAMP ] || echouer "focus au démarrage sur « $(tk focus) »"
# The window without a focused control: the focus on the window itself.
tk 'focus .' >/dev/null
attendre_idle
DISPOSITION=$(boites)
i=0
for w in . $CHAMP $DEGRES $RADIANS $BOUTONS; do
    i=$((i + 1))
    BOITE[$w]=$(echo "$DISPOSITION" | sed -n "${i}p")
done
capturer sans_focus
FOND=$(pixels sans_focus 0 0 1 1 | cut -d' ' -f3)
[ "$FOND" = "#111111" ] || echouer "fond de la fenêtre $FOND"
# Without the focus: the field keeps Tk's grey ring, the buttons show none.
SANS=$(bande sans_focus $CHAMP 0 "$ANNEAU")
[ "$SANS" = "#D9D9D9" ] || echouer "anneau du champ sans le focus: $SANS"
for w in $DEGRES $RADIANS; do
    [ "$(bande sans_focus "$w" 0 "$ANNEAU")" = "$FOND" ] || echouer "$w montre un anneau sans le focus"
done
C_SANS=$(contraste "$SANS" "$FOND")
echo "ok: sans le focus, anneau du champ $SANS (contraste $C_SANS:1), aucun sur les boutons radio"
if [ "$ECHELLE" = 1 ]; then
    capture_sans_date "$DOSSIER/sans_focus_masque.png"
    reference=$REFERENCE
    quoi="la fenêtre de référence"
    # On Tk 9.0 the program draws the radio indicators itself (Tk's own are
    # larger there, and of another design), smoothed, where Tk 8.6 drew a
    # ring of whole pixels: those two squares cannot match the reference to
    # the pixel, and are masked on both sides; their size is checked below.
    # Everything else (sizes, places, colours, fonts) must match.
    if [ "$(tk 'package vsatisfies [package provide Tk] 9-')" = 1 ]; then
        masques=()
        for w in $DEGRES $RADIANS; do
            set -- $(boite "$w")
            gauche=$(tk "expr {[winfo width $w] - [font measure [$w cget -font] [$w cget -text]] - [$w cget -padx] - [$w cget -bd] - [$w cget -highlightthickness]}")
            masques+=(-draw "rectangle $1,$2 $(($1 + gauche - 1)),$(($2 + $4 - 1))")
        done
        convert "$REFERENCE" -fill black "${masques[@]}" "$DOSSIER/reference_masquee.png"
        convert "$DOSSIER/sans_focus_masque.png" -fill black "${masques[@]}" "$DOSSIER/sans_focus_masque.png"
        reference=$DOSSIER/reference_masquee.png
        quoi="la fenêtre de référence (Tk 9 : indicateurs radio masqués)"
    fi
    ecarts=$(compare -metric AE "$reference" "$DOSSIER/sans_focus_masque.png" null: 2>&1)
    [ "$ecarts" = 0 ] || echouer "sans le focus, $ecarts pixels diffèrent de $quoi"
    echo "ok: sans le focus, 0 pixel de différence avec $quoi"
fi

# Tab, once round: every control shows its ring, and only it changes. The
# four buttons with a tooltip show it while they have the focus, just
# below them: it is checked, then taken away before the screen is read.
precedent=
infobulles=()
contrastes=()
for w in $CHAMP $DEGRES $RADIANS $BOUTONS; do
    xdotool key Tab
    attendre_idle
    [ "$(tk focus)" = "$w" ] || echouer "Tab mène à « $(tk focus) » au lieu de $w"
    if [ "$(tk "winfo exists $w.tooltip")" = 1 ]; then
        tk 'update' >/dev/null
        [ "$(tk "winfo ismapped $w.tooltip")" = 1 ] || echouer "$w: infobulle créée mais pas montrée"
        dessous=$(tk "expr {[winfo rooty $w.tooltip] - [winfo rooty $w] - [winfo height $w]}")
        [ "$dessous" -ge 0 ] && [ "$dessous" -le "$ECHELLE" ] || echouer "$w: infobulle à $dessous px sous le bouton"
        infobulles+=("$(tk "$w.tooltip.label cget -text" | tr -s ' \n' ' ')")
        tk "destroy $w.tooltip; update" >/dev/null
    fi
    capturer "$w"
    anneau=$(bande "$w" "$w" 0 "$ANNEAU")
    [ "$(echo "$anneau" | wc -l)" = 1 ] && [ "$anneau" != "$FOND" ] ||
        echouer "$w avec le focus: anneau de ${ANNEAU} px « $(echo $anneau) »"
    case "$(bande "$w" "$w" "$ANNEAU" 1)" in *"$anneau"*) echouer "$w: anneau plus large que $ANNEAU px" ;; esac
    c=$(contraste "$anneau" "$FOND")
    au_moins "$c" 7 && plus_que "$c" "$C_SANS" ||
        echouer "$w: contraste de l'anneau $c:1 (au moins 7:1 et plus que $C_SANS:1 attendus)"
    # What differs from the screen before this Tab is the ring that came
    # and the ring that went: the smallest box round this control and the
    # one that had the focus (the field's cursor blinks inside it).
    set -- $(boite "$w") $(boite "${precedent:-$w}")
    zone=$(awk -v x="$1" -v y="$2" -v l="$3" -v h="$4" -v X="$5" -v Y="$6" -v L="$7" -v H="$8" 'BEGIN {
        x0 = x < X ? x : X; y0 = y < Y ? y : Y
        x1 = x + l > X + L ? x + l : X + L; y1 = y + h > Y + H ? y + h : Y + H
        printf "%dx%d+%d+%d\n", x1 - x0, y1 - y0, x0, y0 }')
    change=$(convert "$DOSSIER/${precedent:-sans_focus}.png" "$DOSSIER/$w.png" -compose difference -composite -format '%@' info:)
    [ "$change" = "$zone" ] || echouer "le focus sur $w change la zone $change de l'écran au lieu de $zone"
    precedent=$w
    [ "$(boites)" = "$DISPOSITION" ] || echouer "le focus sur $w déplace un contrôle"
    echo "ok: focus sur $w: anneau $anneau de $ANNEAU px, contraste $c:1, rien d'autre ne change"
    ca=$(contraste_anneau "$w")
    contrastes+=("$w $ca")
done
# The ring against the same pixels without the focus: at least 3:1 all
# round on every control (the field's yellow ring, over Tk's grey one,
# with its border turned solid inside it).
for e in "${contrastes[@]}"; do
    set -- $e
    au_moins "$2" 3 || echouer "$1: anneau à $2:1 contre les mêmes pixels sans le focus (3:1 au moins), en $3"
done
echo "ok: l'anneau à 3:1 au moins contre les mêmes pixels sans le focus, le moindre de chaque contrôle: $(printf '%s ' "${contrastes[@]}" | awk '{ for (i = 2; i <= NF; i += 3) printf "%s ", $i }')"
# Round again to the field.
xdotool key Tab
attendre_idle
[ "$(tk focus)" = $CHAMP ] || echouer "Tab après le dernier bouton mène à « $(tk focus) »"
[ "${#infobulles[@]}" = 4 ] || echouer "infobulles montrées au focus: ${infobulles[*]}"
echo "ok: au focus, les infobulles montrées sous leur bouton: ${infobulles[*]}"

# The focus leaves a button with a tooltip (Tab, Shift+Tab): its tooltip
# goes, the next one's comes.
avec_infobulle=()
for w in $BOUTONS; do
    case "$(tk "bind $w <FocusIn>")" in *$'\n'*) avec_infobulle+=("$w") ;; esac
done
premier=${avec_infobulle[0]}
until [ "$(tk focus)" = "$premier" ]; do xdotool key Tab; attendre_idle; done
[ "$(tk "winfo exists $premier.tooltip")" = 1 ] || echouer "$premier: pas d'infobulle au focus"
xdotool key Tab
attendre_idle
suivant=$(tk focus)
[ "$(tk "winfo exists $premier.tooltip")" = 0 ] || echouer "$premier: l'infobulle reste après Tab"
[ "$(tk "winfo exists $suivant.tooltip")" = 1 ] || echouer "$suivant: pas d'infobulle au focus"
xdotool key shift+Tab
attendre_idle
[ "$(tk "winfo exists $suivant.tooltip")" = 0 ] && [ "$(tk "winfo exists $premier.tooltip")" = 1 ] ||
    echouer "Maj+Tab: infobulles de $suivant et $premier"
tk 'focus .' >/dev/null
attendre_idle
[ "$(tk "winfo exists $premier.tooltip")" = 0 ] || echouer "$premier: l'infobulle reste, le focus parti"
echo "ok: l'infobulle de $premier part avec le focus (Tab, Maj+Tab, focus ailleurs), celle de $suivant vient"
xdotool mousemove --sync 1 "$(($(tk 'winfo screenheight .') - 1))"
until [ "$(tk focus)" = $CHAMP ]; do xdotool key Tab; attendre_idle; done

# Space on the focused Radians chooses it, in sight.
xdotool key Tab Tab space
attendre_idle
[ "$(tk focus)" = $RADIANS ] && [ "$(tk 'set unite_choisie')" = Radians ] ||
    echouer "Espace sur Radians: focus « $(tk focus) », unité « $(tk 'set unite_choisie') »"
echo "ok: Espace choisit Radians, qui a le focus"

# The indicators, as drawn on the screen, at the scale: the pixels left of
# each label that differ from the window.
for w in $DEGRES $RADIANS; do
    set -- $(boite "$w")
    texte=$(tk "font measure [$w cget -font] [$w cget -text]")
    x=$(($1 + ANNEAU)) largeur=$(($3 - texte - 2 * ANNEAU))
    taille=$(convert "$DOSSIER/$CHAMP.png" -crop "${largeur}x$(($4 - 2 * ANNEAU))+$x+$(($2 + ANNEAU))" +repage \
        -bordercolor "$FOND" -border 1 -trim -format '%w %h' info:)
    for d in $taille; do
        au_moins "$d" $((10 * ECHELLE - 1)) && au_moins $((10 * ECHELLE + 1)) "$d" ||
            echouer "$w: indicateur de $taille px à l'échelle $ECHELLE"
    done
    echo "ok: $w: indicateur de $taille px à l'échelle $ECHELLE"
done

fermer_app || echouer "statut de sortie $?"
[ ! -s "$DOSSIER/stderr.txt" ] || echouer "stderr: $(cat "$DOSSIER/stderr.txt")"
echo "ok: fermé, statut 0"
