#!/usr/bin/env bash
# Draws the left and right arrows, which the letter strip and the toolbar
# over the View share, and writes them under
# data/images/buttons/ (run by hand after changing the artwork; the PNGs are
# kept in the repository). Needs ImageMagick's convert.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="$here/data/images/buttons"
mkdir -p "$out"

outline='#1a2a6c'
face='#ffff60'

# A 40-pixel round tile with an arrow pointing left or right, centred on a
# clear 59x59 square: the toolbar takes the whole square as the button, the
# letter strip centres the image in its own smaller squares.
arrow() {  # $1 file, $2 polygon
  convert -size 59x59 xc:none \
    -fill "$outline" -draw 'circle 29,29 29,9.5' \
    -fill "$face" -draw 'circle 29,29 29,12.5' \
    -fill "$outline" -draw "polygon $2" "PNG32:$1"
}
arrow "$out/auxleft.png" '19.5,29.5 33.5,18.5 33.5,40.5'
arrow "$out/auxright.png" '39.5,29.5 25.5,18.5 25.5,40.5'
