#!/bin/bash
# Makes the program's two sound files with SoX's `synth`, from nothing but
# sine and triangle tones, so they are ours and the same at every run:
#
#   data/vornicelle.wav  the three effects, cut out by the program at play time
#     0.0-0.1 s  click: a soft 12 ms tick at 1.6 kHz
#     0.1-0.2 s  error: a short low "bonk" falling from 330 to 220 Hz
#     0.2-0.3 s  silence
#     0.3-1.1 s  alarm: a gentle three-note chime (C6, E6, G6)
#   data/alarme.wav      the alarm clock's job: the chime rung four times
#
# 44.1 kHz, 16 bits, mono, peaks at -6 dBFS or lower. Usage: make_sounds.sh
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
data="$racine/data"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# -R: repeatable output; -D: no dither, so that silence stays exact zeros.
SOX=(sox -R -D)
FORMAT=(-r 44100 -c 1 -b 16)

# segment NAME LENGTH EFFECTS...: the synthesised sound, padded or cut to
# exactly LENGTH seconds.
segment() {
    local nom=$1 longueur=$2
    shift 2
    "${SOX[@]}" -n "${FORMAT[@]}" "$tmp/$nom.wav" "$@" pad 0 "$longueur" trim 0 "$longueur"
}

# The click: very short, with a fast rise and a smooth decay.
segment clic 0.1 synth 0.012 sine 1600 fade q 0.001 0.012 0.010 vol 0.35

# The error: a soft falling tone, rounded off before the segment ends.
segment erreur 0.1 synth 0.085 triangle 330-220 fade h 0.005 0.085 0.04 vol 0.3

# The null input is endless silence.
"${SOX[@]}" -n "${FORMAT[@]}" "$tmp/silence.wav" trim 0 0.1

# One chime note: a sine with a quieter octave above it, struck and fading.
note() {
    local nom=$1 frequence=$2 longueur=$3
    "${SOX[@]}" -n "${FORMAT[@]}" "$tmp/$nom-f.wav" synth "$longueur" sine "$frequence"
    "${SOX[@]}" -n "${FORMAT[@]}" "$tmp/$nom-o.wav" synth "$longueur" sine "$((frequence * 2))"
    "${SOX[@]}" -m -v 0.8 "$tmp/$nom-f.wav" -v 0.2 "$tmp/$nom-o.wav" "$tmp/$nom.wav" \
        fade q 0.004 "$longueur" "$(awk -v l="$longueur" 'BEGIN { print l * 0.85 }')" vol 0.5
}
note do 1047 0.24
note mi 1319 0.24
note sol 1568 0.32
"${SOX[@]}" "$tmp/do.wav" "$tmp/mi.wav" "$tmp/sol.wav" "$tmp/carillon.wav"
# The three notes last exactly the 0.8 s of the alarm segment.
cp "$tmp/carillon.wav" "$tmp/alarme.wav"

mkdir -p "$data"
"${SOX[@]}" "$tmp/clic.wav" "$tmp/erreur.wav" "$tmp/silence.wav" "$tmp/alarme.wav" \
    "$data/vornicelle.wav" gain -n -6 trim 0 1.1

# The alarm clock's sound: the chime four times, half a second apart.
"${SOX[@]}" "$tmp/carillon.wav" "$tmp/coup.wav" pad 0 0.5
"${SOX[@]}" "$tmp/coup.wav" "$tmp/sonnerie.wav" repeat 3
"${SOX[@]}" "$tmp/sonnerie.wav" "$data/alarme.wav" gain -n -6

# The effects are cut at fixed times: the file must be exactly 1.1 s long.
echantillons=$(soxi -s "$data/vornicelle.wav")
[ "$echantillons" -eq 48510 ] || { echo "vornicelle.wav: $echantillons échantillons au lieu de 48510" >&2; exit 1; }
