#!/usr/bin/env bash
# Draws the small images the screen manager draws over the quilt view, under
# data/images/ (run by hand after changing the artwork; the PNGs are kept in
# the repository). Needs ImageMagick's convert.
# The overlays are drawn opaque: the program converts them to the display
# format, which keeps no alpha channel; the camera's background colour
# (255, 255, 240) is the one left out when it is drawn.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="$here/data/images"
mkdir -p "$out"

navy='#0a1a4a'
thread='#ffff60'

# Camera symbol shown while a screenshot is taken.
convert -size 120x90 xc:'#fffff0' +antialias \
  -fill "$navy" -draw 'roundrectangle 6,20 113,85 10,10' -draw 'rectangle 38,8 80,24' \
  -fill white -draw 'circle 60,52 60,78' -fill "$navy" -draw 'circle 60,52 60,70' \
  -fill '#ff4040' -draw 'circle 98,32 98,36' \
  -depth 8 "PNG24:$out/camera.png"

# Snapshot button: a small tile with the camera.
convert -size 60x40 xc:"$navy" \
  -fill "$thread" -draw 'roundrectangle 3,3 56,36 6,6' \
  -fill "$navy" -draw 'roundrectangle 14,12 45,32 4,4' -draw 'rectangle 24,8 36,13' \
  -fill "$thread" -draw 'circle 30,22 30,29' -fill "$navy" -draw 'circle 30,22 30,26' \
  -depth 8 "PNG24:$out/snapbut.png"

# Mains plug icons, 16x22: connected in green, disconnected struck through.
plug() {  # $1 colour, $2 file, then extra drawing arguments
  local colour="$1" file="$2"
  shift 2
  convert -size 16x22 xc:white \
    -fill "$colour" -draw 'rectangle 4,0 5,6' -draw 'rectangle 10,0 11,6' \
    -draw 'roundrectangle 1,6 14,15 3,3' -draw 'rectangle 7,15 8,21' \
    "$@" -depth 8 "PNG24:$file"
}
plug '#10a030' "$out/charger.png"
plug '#808080' "$out/nocharger.png" -stroke '#e02020' -strokewidth 2 -draw 'line 0,21 15,0'
