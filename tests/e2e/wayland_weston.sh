#!/usr/bin/env bash
# The game as a native Wayland client of weston: the window shows the skin pixel for pixel as
# the simulator draws the same start, the game says in one line what differs there, and
# SIGTERM saves the records. With weston's pointer: a drag by the skin moves the window
# through the compositor, the minimise mark hides it and saves the records, and the close box
# ends the game and saves them.
GAME=$1
SIM=$2
SCREEN=1280x1024x24
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/desktops.sh"
start_x

# Without input devices weston draws no pointer over the picture.
start_weston --no-input
sim_frame "$SIM" "$WORK/sim.png"
slow_records
start_wayland_game MAROVANE_SEED=7
find_drawn 788 567
x=$DRAWN_X y=$DRAWN_Y
echo "drawn at ($x, $y)"
sleep 0.5
shoot_output "$WORK/output.png"
convert "$WORK/output.png" -crop 788x567+$x+$y +repage "$WORK/window.png"
cp "$WORK/window.png" "$ARTEFACTS/wayland-weston.png"
d=$(differing "$WORK/window.png" "$WORK/sim.png")
[ "$d" = 0 ] || fail "$d pixels differ from the simulator's picture"
kill -TERM "$GAME_PID"
wait_for_exit "SIGTERM"
records_saved "after SIGTERM"
grep -qx 'Marovane: on Wayland the window stays rectangular.*' "$WORK/stderr" ||
  fail "the game did not say what differs on Wayland"
[ "$(wc -l <"$WORK/stderr")" = 1 ] || fail "more than the one line on stderr"
kill -- "-$COMPOSITOR_PID"
stop "$COMPOSITOR_PID"

# weston with its pointer, driven through the Xvfb.
start_weston
slow_records
start_wayland_game
find_drawn 788 567
x0=$DRAWN_X y0=$DRAWN_Y
toward_middle "$x0" "$y0" $OUTPUT_W $OUTPUT_H
pointer_to $((x0 + 300)) $((y0 + 300))
drag_steps "$SX" "$SY"
find_drawn 788 567
x1=$DRAWN_X y1=$DRAWN_Y
echo "dragged from ($x0, $y0) to ($x1, $y1)"
[ "$((x1 - x0)) $((y1 - y0))" = "$((40 * SX)) $((25 * SY))" ] ||
  fail "the drag moved the window by ($((x1 - x0)), $((y1 - y0))), not ($((40 * SX)), $((25 * SY)))"

# The minimise mark (skin box 749, 9, 15 x 13): the window goes, the records are kept.
pointer_to $((x1 + 755)) $((y1 + 15))
xdotool click 1
sleep 1
records_saved "when minimised"
shoot_output "$WORK/minimised.png"
[ "$(convert "$WORK/minimised.png" -trim -format '%w %h' info:)" != "788 567" ] ||
  fail "the window is still shown after the minimise mark"
kill -0 "$GAME_PID" || fail "the game ended when minimised"
kill -TERM "$GAME_PID"
wait_for_exit "SIGTERM while minimised"

# The close box (skin point 774, 13) ends the game and saves.
slow_records
start_wayland_game
find_drawn 788 567
pointer_to $((DRAWN_X + 774)) $((DRAWN_Y + 13))
xdotool click 1
wait_for_exit "the close box"
records_saved "at the close"
echo PASS
