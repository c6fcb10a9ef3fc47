#!/usr/bin/env bash
# Draws the starter library's sample picture for tracing into a pattern: a
# heart in a ring of dots, dark on white. Needs ImageMagick's convert.
#   mksamplepicture.sh FILE.png
set -euo pipefail
if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: $0 FILE.png" >&2
  exit 2
fi
dots=()
for angle in $(seq 0 30 330); do
  read -r x y < <(awk -v a="$angle" 'BEGIN { r = a * atan2(0, -1) / 180; printf "%d %d\n", 300 + 240 * cos(r), 300 + 240 * sin(r) }')
  dots+=(-draw "circle $x,$y $((x + 14)),$y")
done
convert -size 600x600 xc:white -fill none -stroke black -strokewidth 14 \
  -draw "path 'M 300,470 C 120,340 130,170 220,160 C 270,155 295,190 300,220 C 305,190 330,155 380,160 C 470,170 480,340 300,470 Z'" \
  -fill black -stroke none "${dots[@]}" "$1"
