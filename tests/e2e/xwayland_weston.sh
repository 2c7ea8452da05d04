#!/usr/bin/env bash
# The game as an X11 client of weston's Xwayland: inside the outline the simulator's picture of
# the same start, outside it the desktop (not black); weston ignores the game's own moves, so a
# drag by the skin is handed to it and moves the window exactly with the pointer; after that
# drag the close box still answers.
GAME=$1
SIM=$2
XSHAPE_CHECK=$3
SCREEN=1280x1024x24
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/desktops.sh"
start_x
start_weston --xwayland
sim_frame "$SIM" "$WORK/sim.png"
"$XSHAPE_CHECK" --outline "$WORK/outline.pbm" || fail "cannot write the outline"
# The simulator's picture inside the outline, the desktop's colour outside.
convert -size 788x567 "xc:rgb($DESKTOP_RGB)" "$WORK/sim.png" "$WORK/outline.pbm" -composite \
  "$WORK/expected.png"

slow_records
start_game DISPLAY="$XWAYLAND" MAROVANE_SEED=7
wid=$(DISPLAY=$XWAYLAND find_window) || fail "no window on Xwayland: $wid"
place() { read -r WX WY _ _ < <(DISPLAY=$XWAYLAND window_geometry "$wid"); }
# The window as weston shows it at its X place: inside the outline exactly the simulator's
# picture; outside it the desktop's colour, which weston's shadow along the window's edges may
# darken (never to black).
check_shown() {  # check_shown WHEN
  local d dark
  shoot_output "$WORK/output.png"
  convert "$WORK/output.png" -crop 788x567+$WX+$WY +repage "$WORK/window.png"
  cp "$WORK/window.png" "$ARTEFACTS/xwayland-weston-$1.png"
  convert -size 788x567 "xc:rgb($DESKTOP_RGB)" "$WORK/window.png" "$WORK/outline.pbm" \
    -composite "$WORK/inside.png"
  d=$(differing "$WORK/inside.png" "$WORK/expected.png")
  [ "$d" = 0 ] || fail "$1: $d pixels inside the outline differ from the simulator's picture"
  convert "$WORK/window.png" -size 788x567 "xc:rgb($DESKTOP_RGB)" "$WORK/outline.pbm" \
    -composite "$WORK/outside.png"
  dark=$(convert "$WORK/outside.png" -format %c histogram:info:- |
         sed -n 's/^ *\([0-9]*\): *(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3 \4/p' |
         awk '!($2 == 0 && $4 == 0 && $3 >= 128) {n += $1} END {print n + 0}')
  [ "$dark" = 0 ] || fail "$1: $dark pixels outside the outline do not show the desktop"
}
sleep 1
place
echo "window at ($WX, $WY)"
check_shown "at the start"

x0=$WX y0=$WY
sx=1 sy=1
[ "$x0" -gt $(((OUTPUT_W - 788) / 2)) ] && sx=-1
[ "$y0" -gt $(((OUTPUT_H - 567) / 2)) ] && sy=-1
pointer_to $((x0 + 300)) $((y0 + 300))
xdotool mousedown 1
sleep 0.3
for step in "10 0" "10 5" "20 20"; do
  read -r dx dy <<<"$step"
  xdotool mousemove_relative -- $((sx * dx)) $((sy * dy))
  sleep 0.2
done
xdotool mouseup 1
sleep 0.5
place
echo "dragged from ($x0, $y0) to ($WX, $WY)"
[ "$((WX - x0)) $((WY - y0))" = "$((40 * sx)) $((25 * sy))" ] ||
  fail "the drag moved the window by ($((WX - x0)), $((WY - y0))), not ($((40 * sx)), $((25 * sy)))"
pointer_to 0 0
check_shown "after the drag"

# The close box (skin point 774, 13): the drag has ended for the game too.
pointer_to $((WX + 774)) $((WY + 13))
xdotool click 1
wait_for_exit "the close box after the drag"
records_saved "at the close"
[ ! -s "$WORK/stderr" ] || fail "the game wrote to stderr"
echo PASS
