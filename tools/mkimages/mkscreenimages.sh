#!/usr/bin/env bash
# Draws the start-up logo shown behind the main menu and the images of the
# toolbar over the quilt view and its keypad, and writes them under
# data/images/ (run by hand after changing the artwork; the PNGs are kept in
# the repository). Needs ImageMagick's convert.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="$here/data/images"
buttons="$out/buttons"
mkdir -p "$buttons"
bold=/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf

outline='#1a2a6c'
face='#ffff60'
shade='#a89a2a'
lit='#60ff60'

# Start-up logo, one per View size: a deep blue field with a quilted meander
# and the name.
logo() {  # $1 file, $2 width, $3 height
  local w="$2" h="$3"
  local cx=$((w / 2)) cy=$((h / 2))
  convert -size "${w}x${h}" gradient:'#203c8c'-'#081434' \
    -stroke '#3a5ab0' -strokewidth 3 -fill none \
    -draw "bezier 0,$((cy + 120)) $((w / 4)),$((cy - 40)) $((w / 2)),$((cy + 260)) $w,$((cy + 60))" \
    -draw "bezier 0,$((cy + 170)) $((w / 4)),$((cy + 10)) $((w / 2)),$((cy + 310)) $w,$((cy + 110))" \
    -draw "circle $cx,$((cy - 20)) $((cx + 160)),$((cy - 20))" \
    -stroke none -fill '#ffff60' -font "$bold" -pointsize 96 -gravity center -annotate +0-30 'Velmora' \
    -fill '#c8d4ff' -pointsize 28 -annotate +0+50 'Quilting Controller' \
    "PNG32:$1"
}
logo "$out/logo.png" 768 682
logo "$out/logo.800by1280.png" 800 938
logo "$out/logo.768by1365.png" 768 1023

# The toolbar row under the buttons: a translucent dark band.
convert -size 768x59 xc:'rgba(8,20,52,0.7)' -fill '#3a5ab0' -draw 'rectangle 0,0 767,1' "PNG32:$out/toolbar.png"

# A 59x59 toolbar button: a rounded tile of colour $2 with drawing on top.
tool() {  # $1 name, $2 tile colour, then drawing arguments
  local name="$1" colour="$2"
  shift 2
  convert -size 59x59 xc:none \
    -fill "$outline" -draw 'roundrectangle 1,1 57,57 9,9' \
    -fill "$colour" -draw 'roundrectangle 4,4 54,54 7,7' \
    -fill "$outline" -stroke none "$@" "PNG32:$buttons/$name.png"
}
# A button with a caption.
word() {  # $1 name, $2 tile colour, $3 point size, $4 caption
  tool "$1" "$2" -font "$bold" -pointsize "$3" -gravity center -annotate +0+0 "$4"
}
# Symbols drawn as outlines.
pen=(-fill none -stroke "$outline" -strokewidth 4)
lens=(-draw "circle 25,25 25,12" -draw "line 34,34 47,47")

# Zoom tools.
tool auxzoomoff "$face" "${pen[@]}" "${lens[@]}"
tool auxzoomon "$lit" "${pen[@]}" "${lens[@]}"
tool auxzoomlock "$lit" "${pen[@]}" "${lens[@]}" -stroke none -fill "$outline" -draw 'rectangle 38,10 52,22'
tool auxzoomlocktoggle "$face" "${pen[@]}" "${lens[@]}" -stroke none -fill "$outline" -draw 'rectangle 38,10 52,22'
tool auxzoomin "$face" "${pen[@]}" "${lens[@]}" -draw 'line 18,25 32,25' -draw 'line 25,18 25,32'
tool auxzoomout "$face" "${pen[@]}" "${lens[@]}" -draw 'line 18,25 32,25'
tool auxzoomfull "$face" "${pen[@]}" -draw 'rectangle 12,12 46,46' -draw 'line 12,12 22,22' -draw 'line 46,46 36,36'
tool auxpan "$face" -draw 'polygon 29,8 37,18 21,18' -draw 'polygon 29,50 37,40 21,40' \
  -draw 'polygon 8,29 18,21 18,37' -draw 'polygon 50,29 40,21 40,37' -draw 'rectangle 26,18 32,40' \
  -draw 'rectangle 18,26 40,32'
word auxzoomtrue "$face" 22 '1:1'
word auxzoom150 "$face" 18 '150%'
word auxzoom200 "$face" 18 '200%'
word auxzoom500 "$face" 18 '500%'

# Grid and snap.
grid=(-draw 'line 19,10 19,48' -draw 'line 39,10 39,48' -draw 'line 10,19 48,19' -draw 'line 10,39 48,39')
tool auxgridoff "$face" "${pen[@]}" -strokewidth 2 "${grid[@]}"
tool auxgridon "$lit" "${pen[@]}" -strokewidth 2 "${grid[@]}"
word auxgrid1 "$face" 22 '1"'
word auxgrid12 "$face" 20 '1/2"'
word auxgrid14 "$face" 20 '1/4"'
tool auxsnapoff "$face" "${pen[@]}" -strokewidth 2 "${grid[@]}" -stroke none -fill "$outline" -draw 'circle 39,39 39,44'
tool auxsnapon "$lit" "${pen[@]}" -strokewidth 2 "${grid[@]}" -stroke none -fill '#d02020' -draw 'circle 39,39 39,45'

# Value steps.
tool auxplus "$face" -draw 'rectangle 13,26 45,32' -draw 'rectangle 26,13 32,45'
tool auxminus "$face" -draw 'rectangle 13,26 45,32'
word auxplusminus "$face" 30 '+/-'

# Turning.
# A three-quarter turn ending at the bottom with its head pointing left;
# the counter-clockwise button is its mirror image.
tool auxcw "$face" "${pen[@]}" -draw 'ellipse 29,29 15,15 180,450' -stroke none -fill "$outline" \
  -draw 'polygon 20,44 32,36 32,52'
convert "$buttons/auxcw.png" -flop "PNG32:$buttons/auxccw.png"
for step in 1 5 30 45 72 90; do
  word "auxrot$step" "$face" 20 "$step°"
done

# Arrows of the toolbar row (left and right, shared with the letter strip, are
# drawn by mkwidgetimages.sh).
tool auxup "$face" -draw 'polygon 29,10 48,40 10,40'
tool auxdown "$face" -draw 'polygon 10,18 48,18 29,48'
word auxminus50 "$face" 18 '-50%'
word auxzero "$face" 22 '0%'
word auxplus50 "$face" 18 '+50%'

# Measure, mark, needle.
ruler=(-draw 'polygon 8,38 38,8 50,20 20,50' -fill "$face" -draw 'line 17,35 21,39' -draw 'line 23,29 27,33'
  -draw 'line 29,23 33,27' -draw 'line 35,17 39,21')
tool auxmeasoff "$face" "${ruler[@]}"
tool auxmeason "$lit" "${ruler[@]}"
tool auxmarkoff "$face" -draw 'polygon 29,50 16,24 42,24' -draw 'circle 29,20 29,8'
tool auxmarkon "$lit" -fill '#d02020' -draw 'polygon 29,50 16,24 42,24' -draw 'circle 29,20 29,8'
tool auxneedle "$face" -draw 'rectangle 27,6 31,42' -draw 'polygon 27,42 31,42 29,52' \
  -fill "$face" -draw 'rectangle 28,10 30,16'

# Dwell (the needle waits at a point).
tool auxdwelloff "$face" "${pen[@]}" -draw 'circle 29,29 29,12' -draw 'line 29,29 29,18' -draw 'line 29,29 37,29'
tool auxdwellon "$lit" "${pen[@]}" -draw 'circle 29,29 29,12' -draw 'line 29,29 29,18' -draw 'line 29,29 37,29'
for n in 1 2 3; do
  tool "auxdwell$n" "$lit" "${pen[@]}" -strokewidth 3 -draw 'circle 29,29 29,10' -stroke none \
    -fill "$outline" -font "$bold" -pointsize 26 -gravity center -annotate +0+0 "$n"
done
tool auxshowdwell "$lit" -draw 'circle 16,29 16,23' -draw 'circle 29,29 29,23' -draw 'circle 42,29 42,23'
tool auxhidedwell "$face" -draw 'circle 16,29 16,23' -draw 'circle 29,29 29,23' -draw 'circle 42,29 42,23' \
  -stroke '#d02020' -strokewidth 4 -draw 'line 10,48 48,10'

# Trace of the needle while sewing.
trace=(-fill none -stroke "$outline" -strokewidth 4 -draw 'bezier 8,44 20,4 38,54 50,14')
tool auxshowtrace "$lit" "${trace[@]}"
tool auxhidetrace "$face" "${trace[@]}" -stroke '#d02020' -draw 'line 10,48 48,10'

# Keypad button and the keypad panel: an entry line on top, then the keys
# 7 8 9 Clear / 4 5 6 / 1 2 3 Enter / 0 . on a 59-pixel pitch.
tool auxkeypad "$face" -draw 'rectangle 12,12 22,22' -draw 'rectangle 25,12 35,22' -draw 'rectangle 38,12 48,22' \
  -draw 'rectangle 12,25 22,35' -draw 'rectangle 25,25 35,35' -draw 'rectangle 38,25 48,35' \
  -draw 'rectangle 12,38 22,48' -draw 'rectangle 25,38 35,48' -draw 'rectangle 38,38 48,48'
keys=()
key() {  # column, row, width, height, caption, point size
  local x=$((2 + 59 * ($1 - 1))) y=$((59 + 59 * ($2 - 1))) w="$3" h="$4"
  keys+=(-fill "$outline" -draw "roundrectangle $x,$y $((x + w - 1)),$((y + h - 1)) 7,7"
    -fill "$face" -draw "roundrectangle $((x + 3)),$((y + 3)) $((x + w - 4)),$((y + h - 4)) 5,5"
    -fill "$outline" -pointsize "$6" -annotate "+$((x + w / 2 - ${#5} * $6 / 4))+$((y + h / 2 + $6 / 3))" "$5")
}
key 1 1 55 55 7 28; key 2 1 55 55 8 28; key 3 1 55 55 9 28; key 4 1 55 114 Clr 18
key 1 2 55 55 4 28; key 2 2 55 55 5 28; key 3 2 55 55 6 28
key 1 3 55 55 1 28; key 2 3 55 55 2 28; key 3 3 55 55 3 28; key 4 3 55 114 Ent 18
key 1 4 114 55 0 28; key 3 4 55 55 . 28
convert -size 236x290 xc:none -fill "$outline" -draw 'roundrectangle 0,0 235,289 10,10' \
  -fill '#f4f4ff' -draw 'rectangle 6,8 229,50' -font "$bold" "${keys[@]}" "PNG32:$buttons/keypad.png"
