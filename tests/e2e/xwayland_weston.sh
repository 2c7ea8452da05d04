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
expected_window "$SIM" "$XSHAPE_CHECK"

slow_records
start_game DISPLAY="$XWAYLAND" MAROVANE_SEED=7
wid=$(DISPLAY=$XWAYLAND find_window) || fail "no window on Xwayland: $wid"
place() { read -r WX WY _ _ < <(DISPLAY=$XWAYLAND window_geometry "$wid"); }
check_shown() {  # check_shown WHEN
  shoot_output "$WORK/output.png"
  check_window_pixels "$WORK/output.png" "$WX" "$WY" "$WORK/expected.png" "$WORK/outline.pbm" "$1"
}
sleep 1
place
echo "window at ($WX, $WY)"
# weston's pointer in the corner, off the window.
pointer_to 0 0
check_shown start

x0=$WX y0=$WY
toward_middle "$x0" "$y0" $OUTPUT_W $OUTPUT_H
pointer_to $((x0 + 300)) $((y0 + 300))
drag_steps "$SX" "$SY"
place
echo "dragged from ($x0, $y0) to ($WX, $WY)"
[ "$((WX - x0)) $((WY - y0))" = "$((40 * SX)) $((25 * SY))" ] ||
  fail "the drag moved the window by ($((WX - x0)), $((WY - y0))), not ($((40 * SX)), $((25 * SY)))"
pointer_to 0 0
check_shown dragged

# The close box (skin point 774, 13): the drag has ended for the game too.
pointer_to $((WX + 774)) $((WY + 13))
xdotool click 1
wait_for_exit "the close box after the drag"
records_saved "at the close"
[ ! -s "$WORK/stderr" ] || fail "the game wrote to stderr"
echo PASS
