# Edits in the display field by real key presses, clicks and pastes
# (xdotool, xclip), each one checked against a model of what the user did:
# the text that the field must hold afterwards. The cursor and the
# selection are read from the program before each edit, as the user sees
# them; the text is never read into the model.
#
#   wish saisie.tcl GRAINE PAS
#
# First a table of edits next to characters beyond U+FFFF, then PAS edits
# drawn at random from GRAINE, then a large result and one more key. Prints
# one line per failure and "N passed, N failed" at the end; exits 1 on any
# failure. A character beyond U+FFFF is refused whole with the error sound
# (its count is checked against the fake player's record at the end).
wm withdraw .
lassign $argv GRAINE PAS
set JOURNAL $env(VORNICELLE_TEST_LOG)
set ERREUR "$env(DOSSIER)/vornicelle.wav trim 0.1 0.1"

proc app {script} { send vornicelle $script }
# Waits until the program is back in its event loop, then for its idle
# work. A sent script runs at frame 1 from the loop itself; deeper, it runs
# from the nested loop of an event still under way (a paste waits there
# for the clipboard's owner to answer, and serves sends meanwhile), whose
# edit is then still to come.
proc attendre_idle {} {
    for {set k 0} {$k < 500} {incr k} {
        if {[app {info frame}] == 1} {
            app {update idletasks}
            return
        }
        after 20
    }
    echec "le programme ne revient pas à sa boucle d'événements"
    fin
}
proc octets {s} { binary encode hex [encoding convertto utf-8 $s] }

# The characters typed and pasted: ASCII, accented letters, symbols of the
# Basic Multilingual Plane, and characters beyond it (an emoji, a
# mathematical digit that the number reader would take for 5, a Gothic
# letter, another emoji).
set ASCII [split {0123456789+-*/.()ax} {}]
set ACCENTS [list \u00e9 \u00e8 \u00e0 \u00e7 \u00fc \u00f1 \u00ea \u00c9]
set SYMBOLES [list \u00b0 \u03c0 \u221a \u20ac \u00d7 \u00f7 \u221e \u03a9 \u00bd \u4e2d]
set HORS [list \uD83D\uDE00 \uD835\uDFD3 \uD800\uDF48 \uD83C\uDF89]
proc hors_plan {s} { regexp {[\uD800-\uDFFF]} $s }

# Every character typed gets a key of its own, two to a key, on keys that
# have none: xdotool then never remaps a key for one character, which the
# program might read after the key had been mapped back.
proc code {c} {
    scan [string index $c 0] %c h
    if {[string length $c] == 1} { return $h }
    scan [string index $c 1] %c b
    expr {0x10000 + (($h - 0xD800) << 10) + ($b - 0xDC00)}
}
proc clavier_complet {caracteres} {
    set libres {}
    foreach ligne [split [exec xmodmap -pke] \n] {
        if {[regexp {^keycode\s+(\d+) =\s*$} $ligne -> k]} { lappend libres $k }
    }
    set e {}
    foreach {a b} $caracteres {
        set libres [lassign $libres k]
        if {$k eq ""} { error "plus de touche libre" }
        lappend e -e [format "keycode %d = U%04X U%04X" $k [code $a] [code $b]]
    }
    exec xmodmap {*}$e
}
clavier_complet [concat $ACCENTS $SYMBOLES $HORS]

set T 0            ;# the model's text
set PRESSE {}      ;# the model's clipboard, once the program owns it
set REFUS 0        ;# refusals, each one with the error sound
set passes 0
set echecs 0
set etape ""

proc fin {} {
    global passes echecs
    puts "$passes passed, $echecs failed"
    exit [expr {$echecs > 0}]
}

proc echec {message} {
    global echecs etape
    incr echecs
    puts "ÉCHEC: $etape: $message"
    if {$echecs >= 5} fin
}

# What the program shows before an edit: cursor, and selection or {}.
proc observer {} {
    app {
        list [.ecran index insert] [expr {[.ecran selection present]
            ? [list [.ecran index sel.first] [.ecran index sel.last]] : {}}]
    }
}

proc verifier {} {
    global T passes
    if {[catch {attendre_idle; app {list [.ecran get] [.ecran cget -validate]}} r]} {
        echec "le programme ne répond plus ($r)"
        fin
    }
    lassign $r t validation
    if {[octets $t] ne [octets $T]} {
        echec "écran « $t » ([octets $t]) au lieu de « $T » ([octets $T])"
        return
    }
    if {$validation ne "key"} {
        echec "la vérification de l'écran est éteinte"
        return
    }
    incr passes
}

# The model's insert of `s` at `i`: into the lone "0", `s` replaces it.
proc inserer {i s} {
    global T
    if {$T eq "0"} {
        set T $s
    } else {
        set T [string range $T 0 [expr {$i - 1}]]$s[string range $T $i end]
    }
}
proc effacer {debut fin} {
    global T
    if {$fin > $debut} { set T [string replace $T $debut [expr {$fin - 1}]] }
}

# The gap of index i, in root coordinates, for a click.
proc x_de {i} {
    global T
    set n [string length $T]
    set rx [app {winfo rootx .ecran}]
    if {$i < $n} {
        lassign [app ".ecran bbox $i"] x - w
        return [expr {$rx + $x + 1}]
    }
    lassign [app ".ecran bbox [expr {$n - 1}]"] x - w
    return [expr {$rx + $x + $w - 1}]
}
proc y_ecran {} { app {expr {[winfo rooty .ecran] + [winfo height .ecran] / 2}} }

# Puts `s` on an X selection, owned by xclip, and waits until it serves it.
proc poser {selection s} {
    exec xclip -selection $selection << $s >/dev/null 2>/dev/null
    for {set k 0} {$k < 100} {incr k} {
        if {![catch {selection get -selection [string toupper $selection] -type UTF8_STRING} v]
                && [octets $v] eq [octets $s]} {
            return
        }
        after 20
    }
    echec "xclip ne sert pas « $s »"
}

# ---- The edits. Each one acts for real, then updates the model. --------

proc taper {s} {
    global T REFUS
    lassign [observer] c sel
    exec xdotool type --delay 20 -- $s
    if {[hors_plan $s]} { incr REFUS; return }
    if {$sel ne {} && [lindex $sel 0] <= $c && $c <= [lindex $sel 1]} {
        effacer {*}$sel
        set c [lindex $sel 0]
    }
    inserer $c $s
}

proc touche {k} {
    global T PRESSE
    lassign [observer] c sel
    exec xdotool key $k
    set n [string length $T]
    switch -- $k {
        BackSpace - ctrl+h - alt+BackSpace {
            if {$sel ne {}} { effacer {*}$sel } elseif {$c > 0} { effacer [expr {$c - 1}] $c }
        }
        Delete - Escape { set T 0 }
        ctrl+d { if {$c < $n} { effacer $c [expr {$c + 1}] } }
        ctrl+k { effacer $c $n }
        ctrl+t {
            set i [expr {$c < $n ? $c + 1 : $c}]
            if {$i >= 2} {
                set p [expr {$i - 2}]
                set T [string range $T 0 [expr {$p - 1}]][string index $T [expr {$i - 1}]][string index $T $p][string range $T $i end]
            }
        }
        alt+d {}
        ctrl+x {
            if {$sel ne {}} {
                set PRESSE [string range $T [lindex $sel 0] [expr {[lindex $sel 1] - 1}]]
                effacer {*}$sel
            }
        }
        default {}
    }
}

proc coller {s} {
    global T REFUS PRESSE
    if {$s ne $PRESSE} { poser clipboard $s }
    lassign [observer] c sel
    exec xdotool key ctrl+v
    if {[hors_plan $s]} { incr REFUS; return }
    if {$sel ne {}} {
        effacer {*}$sel
        set c [lindex $sel 0]
    }
    inserer $c $s
    set PRESSE $s
}

# The middle button pastes the X selection at the gap it points to.
proc coller_milieu {i s} {
    global T REFUS PRESSE
    poser primary $s
    exec xdotool mousemove [x_de $i] [y_ecran] click 2
    if {[hors_plan $s]} { incr REFUS; return }
    inserer $i $s
}

proc cliquer {i} {
    exec xdotool mousemove [x_de $i] [y_ecran] click 1
}

proc glisser {i j} {
    set y [y_ecran]
    exec xdotool mousemove [x_de $i] $y mousedown 1 mousemove [x_de $j] $y mouseup 1
}

proc pas {nom args} {
    global etape
    set etape "$nom [join $args { }]"
    $nom {*}$args
    verifier
}

# ---- The table: each editing key next to a refused character. ---------

proc depart {texte curseur} {
    global T
    pas touche Escape
    if {$texte ne "0"} { pas taper $texte }
    cliquer $curseur
    attendre_idle
}

cliquer 1
set rire [lindex $HORS 0]
foreach k {BackSpace Delete ctrl+h ctrl+d ctrl+k ctrl+t alt+BackSpace alt+d Left Right shift+Left shift+Right} {
    foreach curseur {0 1 2} {
        depart 12 $curseur
        pas taper $rire
        pas touche $k
        pas taper 5
    }
}
# A selection, made by the mouse or by Shift and the arrows, then a refused
# character and a refused paste: the selection stays, then goes as usual.
depart "a b c" 1
glisser 1 4
pas taper $rire
pas coller $rire
pas touche ctrl+x
pas coller 7
depart 123 3
pas touche shift+Left
pas touche shift+Left
pas taper [lindex $HORS 1]
pas touche BackSpace
pas coller_milieu 0 [lindex $HORS 2]
pas coller_milieu 1 x\u00e9
# The lone "0": typed, pasted and middle-pasted into it, on either side.
foreach curseur {0 1} {
    depart 0 $curseur
    pas taper 7
    depart 0 $curseur
    pas coller 12
    depart 0 $curseur
    pas taper $rire
}
depart 0 0
pas coller_milieu 1 34

# ---- The random edits. ---------------------------------------------------

expr {srand($GRAINE)}
proc au_hasard {liste} { lindex $liste [expr {int(rand() * [llength $liste])}] }
proc caractere {} {
    global ASCII ACCENTS SYMBOLES HORS
    au_hasard [au_hasard [list $ASCII $ASCII $ACCENTS $SYMBOLES $HORS]]
}
proc texte_colle {} {
    set s ""
    set n [expr {1 + int(rand() * 3)}]
    for {set k 0} {$k < $n} {incr k} { append s [caractere] }
    return $s
}
set TOUCHES {BackSpace Delete ctrl+h ctrl+d ctrl+k ctrl+t alt+BackSpace alt+d ctrl+x
             Left Right Home End shift+Left shift+Right shift+Home}
cliquer 1
for {set k 0} {$k < $PAS} {incr k} {
    set n [string length $T]
    set d [expr {rand()}]
    # A long text is cut back, so that every gap stays in sight.
    if {$n > 14} {
        pas touche [au_hasard {ctrl+k Escape}]
    } elseif {$d < 0.40} {
        pas taper [caractere]
    } elseif {$d < 0.70} {
        pas touche [au_hasard $TOUCHES]
    } elseif {$d < 0.78} {
        pas cliquer [expr {int(rand() * ($n + 1))}]
    } elseif {$d < 0.84} {
        pas glisser [expr {int(rand() * ($n + 1))}] [expr {int(rand() * ($n + 1))}]
    } elseif {$d < 0.94} {
        pas coller [texte_colle]
    } else {
        pas coller_milieu [expr {int(rand() * ($n + 1))}] [texte_colle]
    }
}

# ---- A large result, then one more key. -----------------------------------

set etape "3**630929 ="
pas touche Escape
exec xdotool type --delay 20 -- 3**630929
exec xdotool key Return
attendre_idle
set r [app {.ecran get}]
if {[string length $r] != 301030 || [string range $r 0 9] ne "4326323811"} {
    echec "résultat de [string length $r] caractères, « [string range $r 0 9]… »"
} else {
    incr passes
}
set T $r
pas taper 7
# Every refusal played the error sound once; the "=" played the click.
set etape "sons"
for {set k 0} {$k < 100} {incr k} {
    if {![catch {open $JOURNAL} f]} {
        set lignes [split [string trim [read $f]] \n]
        close $f
        if {[llength $lignes] >= $REFUS + 1} break
    }
    after 50
}
set n [llength [lsearch -all -exact $lignes $ERREUR]]
if {$n != $REFUS} { echec "$n sons d'erreur pour $REFUS refus" } else { incr passes }
fin
