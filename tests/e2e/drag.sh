#!/usr/bin/env bash
# Dragging the skin with the left button moves the window by the pointer's offset.
GAME=$1
source "$(dirname "$0")/lib.sh"
start_x
start_game
wid=$(find_window)
sleep 0.5
read -r x0 y0 _ _ < <(window_geometry "$wid")
# A press in the view, on no button of the skin.
xdotool mousemove $((x0 + 300)) $((y0 + 300))
sleep 0.2
xdotool mousedown 1
sleep 0.2
# Relative moves: they reach the pointer state the game polls (see the platform notes).
for step in "10 0" "10 5" "20 20" "-- -15 10" "-- 0 -5"; do
  xdotool mousemove_relative $step
  sleep 0.1
done
sleep 0.2
xdotool mouseup 1
sleep 0.3
read -r x1 y1 _ _ < <(window_geometry "$wid")
echo "window moved from ($x0, $y0) to ($x1, $y1)"
[ "$((x1 - x0)) $((y1 - y0))" = "25 30" ] || fail "moved by ($((x1 - x0)), $((y1 - y0))), not (25, 30)"
# After the release the pointer moves alone.
xdotool mousemove_relative 30 30
sleep 0.3
read -r x2 y2 _ _ < <(window_geometry "$wid")
[ "$x2 $y2" = "$x1 $y1" ] || fail "the window followed the pointer after the release"
screenshot "$wid" "$ARTEFACTS/drag.png"
echo PASS
