#!/usr/bin/env bash
# Draws the interface images the toolkit loads by name and writes them under
# data/images/ (run by hand after changing the artwork; the PNGs are kept in
# the repository). Needs ImageMagick's convert.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="$here/data/images"
mkdir -p "$out/textbutton" "$out/buttons"
bold=/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf

outline='#1a2a6c'
face='#ffff60'     # the face the button fills itself: (255, 255, 96)
light='#fffff0'
shade='#a89a2a'

# Window background: deep blue, lighter toward the top.
convert -size 800x400 gradient:'#2a4a9a'-'#0a1a4a' "$out/bluebg.png"

# A 30x30 button with a 7-pixel frame; its nine 10x10 tiles are the frame
# pieces. The face shows through the inner three pixels of every edge piece.
frame() {  # $1 up|down, $2 top-left bevel colour, $3 bottom-right bevel colour
  local tmp
  tmp="$(mktemp --suffix=.png)"
  convert -size 30x30 xc:none \
    -fill "$outline" -draw 'roundrectangle 0,0 29,29 6,6' \
    -fill "$3" -draw 'roundrectangle 2,2 27,27 4,4' \
    -fill "$2" -draw 'roundrectangle 2,2 24,24 4,4' \
    -fill "$face" -draw 'rectangle 7,7 22,22' "$tmp"
  local s="${1:0:1}"
  local tiles=(ul:0+0 upper:10+0 ur:20+0 right:20+10 lr:20+20 lower:10+20 ll:0+20 left:0+10)
  for t in "${tiles[@]}"; do
    convert "$tmp" -crop "10x10+${t#*:}" +repage "$out/textbutton/${t%%:*}-$s.png"
  done
  rm -f "$tmp"
}
frame up "$light" "$shade"
frame down "$shade" "$light"

# Fixed-image buttons, 56x56: a rounded tile with a symbol; the pressed one
# is darker.
tile() {  # $1 file, $2 tile colour, then drawing arguments
  local file="$1" colour="$2"
  shift 2
  convert -size 56x56 xc:none \
    -fill "$outline" -draw 'roundrectangle 0,0 55,55 9,9' \
    -fill "$colour" -draw 'roundrectangle 3,3 52,52 7,7' \
    -fill "$outline" "$@" "$file"
}
symbol() {  # $1 name, then drawing arguments
  local name="$1"
  shift
  tile "$out/buttons/$name-up.png" "$face" "$@"
  tile "$out/buttons/$name-down.png" "$shade" "$@"
}
symbol help -font "$bold" -pointsize 40 -gravity center -annotate +0+0 '?'
symbol back -draw 'polygon 12,28 28,14 28,22 44,22 44,34 28,34 28,42'
symbol up -draw 'polygon 28,12 44,40 12,40'
symbol down -draw 'polygon 12,16 44,16 28,44'
symbol config -draw 'rectangle 12,14 44,19' -draw 'rectangle 12,25 44,30' -draw 'rectangle 12,36 44,41' \
  -fill "$face" -draw 'circle 20,16 20,19' -draw 'circle 36,27 36,30' -draw 'circle 24,38 24,41'

# Marker on buttons that a hardware key also presses.
convert -size 14x10 xc:none -fill "$outline" -draw 'roundrectangle 0,0 13,9 2,2' \
  -fill '#ff4040' -draw 'circle 4,5 4,7' "$out/buttons/remote.png"

# Every image as 8-bit RGBA, the layout the alpha-fading blit expects.
find "$out" -name '*.png' -exec sh -c 'convert "$1" "PNG32:$1"' _ {} \;
