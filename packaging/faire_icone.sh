#!/bin/bash
# Renders the 48x48 PNG of the application icon from its SVG, so that both
# stay the same picture. Run it again after every change to the SVG and
# commit both files. Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
ici=$(cd "$(dirname "$0")" && pwd)
rsvg-convert --width 48 --height 48 --keep-aspect-ratio \
    --output "$ici/icones/vornicelle-48.png" "$ici/icones/vornicelle.svg"
