#!/usr/bin/env bash
# Draws the designer's element handles (move, edge and corner resize, corner
# rotation), each as a normal and an in-use ("a") image of the same size, and
# writes them under data/images/designer/ (run by hand after changing the
# artwork; the PNGs are kept in the repository). Needs ImageMagick's convert.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="$here/data/images/designer"
mkdir -p "$out"

# $1 base name, $2 size, then drawing arguments in which COLOUR stands for
# the handle's colour: blue at rest, orange in use.
handle() {
  local name=$1 size=$2
  shift 2
  local suffix colour
  for suffix in "" a; do
    colour='#2050c0'
    [ "$suffix" = a ] && colour='#ff8000'
    convert -size "${size}x${size}" xc:none -fill "$colour" -stroke "$colour" -strokewidth 2 \
      "${@//COLOUR/$colour}" "PNG32:$out/$name$suffix.png"
  done
}

handle movearrow 40 -draw 'polygon 20,2 27,10 23,10 23,17 30,17 30,13 38,20 30,27 30,23 23,23 23,30 27,30 20,38 13,30 17,30 17,23 10,23 10,27 2,20 10,13 10,17 17,17 17,10 13,10'
handle leftrightarrow 30 -draw 'polygon 2,15 10,7 10,12 20,12 20,7 28,15 20,23 20,18 10,18 10,23'
handle updownarrow 30 -draw 'polygon 15,2 23,10 18,10 18,20 23,20 15,28 7,20 12,20 12,10 7,10'
# Diagonal 0 runs from bottom left to top right, diagonal 1 from top left to
# bottom right.
handle diagarrow0 30 -draw 'polygon 28,2 28,12 24,8 8,24 12,28 2,28 2,18 6,22 22,6 18,2'
handle diagarrow1 30 -draw 'polygon 2,2 12,2 8,6 24,22 28,18 28,28 18,28 22,24 6,8 2,12'
# Quarter circles beside the box corner they turn: 0 top right, 1 top left,
# 2 bottom left, 3 bottom right.
handle curvedarrow0 30 -fill none -draw 'arc -26,-4 26,48 -90,0' -fill COLOUR -draw 'polygon 20,14 30,14 25,22'
handle curvedarrow1 30 -fill none -draw 'arc 4,-4 56,48 180,270' -fill COLOUR -draw 'polygon 0,14 10,14 5,22'
handle curvedarrow2 30 -fill none -draw 'arc 4,-18 56,34 90,180' -fill COLOUR -draw 'polygon 0,16 10,16 5,8'
handle curvedarrow3 30 -fill none -draw 'arc -26,-18 26,34 0,90' -fill COLOUR -draw 'polygon 20,16 30,16 25,8'
