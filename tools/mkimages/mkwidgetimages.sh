#!/usr/bin/env bash
# Draws the arrow images of the letter strip and writes them under
# data/images/buttons/ (run by hand after changing the artwork; the PNGs are
# kept in the repository). Needs ImageMagick's convert.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="$here/data/images/buttons"
mkdir -p "$out"

outline='#1a2a6c'
face='#ffff60'

# A 40x40 round tile with an arrow pointing left or right.
arrow() {  # $1 file, $2 polygon
  convert -size 40x40 xc:none \
    -fill "$outline" -draw 'circle 19.5,19.5 19.5,0' \
    -fill "$face" -draw 'circle 19.5,19.5 19.5,3' \
    -fill "$outline" -draw "polygon $2" "PNG32:$1"
}
arrow "$out/auxleft.png" '10,20 24,9 24,31'
arrow "$out/auxright.png" '30,20 16,9 16,31'
