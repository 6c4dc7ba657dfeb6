# The same window built by a plain Tk script, as a yardstick for the
# program's start-up: the entry, the selector, the labels and every
# gradient button with its 30 stripes and its label.
wm title . "Vornicelle 26.2"
. configure -bg #111111
wm resizable . 0 0
entry .ecran -font {{DejaVu Sans} 16} -justify right -bg #DFFFE1 -fg black -bd 4 -relief sunken
grid .ecran -row 0 -column 0 -columnspan 4 -padx 10 -pady 10
.ecran insert 0 0
set unite_choisie Degrés
frame .cadre_radio -bg #111111
grid .cadre_radio -row 2 -column 0 -columnspan 4 -pady 5
foreach u {Degrés Radians} {
    radiobutton .cadre_radio.r$u -text $u -value $u -variable unite_choisie -bg #111111 -fg white \
        -selectcolor #111111 -activebackground #111111 -activeforeground white -font {Arial 10} \
        -borderwidth 0 -highlightthickness 0
    pack .cadre_radio.r$u -side left -padx 5
}
label .label_date -bg #111111 -fg #CCCCCC -font {{DejaVu Sans} 10} -text "Jeu 17 déce   09:00"
grid .label_date -row 3 -column 0 -columnspan 4
label .label_info -text "? vornicelle.example.org" -bg #111111 -fg #fff -font {{DejaVu Sans} 9 italic} -cursor hand2
grid .label_info -row 12 -column 0 -columnspan 4 -pady {2 6}

set n 0
proc bouton {texte c1 c2 rangee colonne padx pady {taille 16}} {
    global n
    set c .b[incr n]
    canvas $c -width 60 -height 40 -highlightthickness 0 -bd 0
    lassign [winfo rgb . $c2] r1 g1 b1
    lassign [winfo rgb . $c1] r2 g2 b2
    for {set i 0} {$i < 30} {incr i} {
        set r [expr {int($r1 + ($r2 - $r1) * $i / 30.0) >> 8}]
        set g [expr {int($g1 + ($g2 - $g1) * $i / 30.0) >> 8}]
        set b [expr {int($b1 + ($b2 - $b1) * $i / 30.0) >> 8}]
        set couleur [format #%02x%02x%02x $r $g $b]
        set y [expr {$i * 40 / 30}]
        $c create rectangle 0 $y 60 [expr {$y + 40 / 30.0}] -outline $couleur -fill $couleur
    }
    $c create text 30 20 -text $texte -fill white -font [list {DejaVu Sans} $taille]
    bind $c <Button-1> [list puts $texte]
    grid $c -row $rangee -column $colonne -padx $padx -pady $pady
}
foreach {t c1 c2 col} {Ln #2F4F6B #6FA2D9 0 x² #2F4F6B #6FA2D9 1 Sin #2F4F6B #6FA2D9 2 C #661111 #CC3333 3} {
    bouton $t $c1 $c2 5 $col 2 2
}
foreach {t c1 c2 col} {log #2F4F6B #6FA2D9 0 √ #2F4F6B #6FA2D9 1 Cos #2F4F6B #6FA2D9 2 π #6F6A20 #CFC55A 3} {
    bouton $t $c1 $c2 6 $col 2 2
}
bouton 00:00 #6F6A20 #6F6A20 7 0 2 1 12
bouton ♣ #6F6A20 #FF7F50 7 3 2 1
set rangee 8
set colonne 0
foreach t {7 8 9 / 4 5 6 * 1 2 3 - 0 . = +} {
    switch -- $t {
        / - * - - - + { set c1 #3A2209; set c2 #8C7A5B }
        = { set c1 #007700; set c2 #007700 }
        default { set c1 #222222; set c2 #666666 }
    }
    bouton $t $c1 $c2 $rangee $colonne 6 2
    if {[incr colonne] > 3} { set colonne 0; incr rangee }
}
bouton 07.00 #6F6A20 #6F6A20 7 2 2 1 12
bouton 3.15 #6F6A20 #6F6A20 7 1 2 1 12
