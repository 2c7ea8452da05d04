#!/usr/bin/env bash
# The game opens its 788 x 567 window centred on a 1024 x 768 screen (28 pixels kept free at
# the bottom), and the desktop shows through the gap outside its outline.
GAME=$1
source "$(dirname "$0")/lib.sh"
start_x
start_game
wid=$(find_window)
sleep 0.5
read -r x y w h < <(window_geometry "$wid")
echo "window $wid at ($x, $y), $w x $h"
[ "$w $h" = "788 567" ] || fail "window is $w x $h, not 788 x 567"
[ "$x $y" = "118 86" ] || fail "window stands at ($x, $y), not (118, 86)"

shot="$ARTEFACTS/window_open.png"
screenshot "$wid" "$shot"
echo "screenshot: $shot"
# Outside the outline: the column between the main panel and the right-hand panels, and the
# top-left corner cut by the chamfer. Xvfb's root is black.
for p in "653 300" "0 0" "651 10"; do
  c=$(pixel "$shot" $p)
  [ "$c" = "0,0,0" ] || fail "pixel ($p) outside the outline shows $c, not the desktop"
done
# Inside it the skin is painted: most of the window is not the desktop's black.
painted=$(convert "$shot" -fill white +opaque black -format '%[fx:int(mean*788*567)]' info:)
echo "painted pixels: $painted"
[ "$painted" -gt 300000 ] || fail "only $painted pixels of the window are painted"
echo PASS
