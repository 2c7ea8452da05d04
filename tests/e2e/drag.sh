#!/usr/bin/env bash
# Dragging the skin with the left button moves the window by the pointer's offset.
GAME=$1
source "$(dirname "$0")/lib.sh"
start_x
start_game
wid=$(find_window)
sleep 0.5
drag_by_pointer "$wid"
read -r x1 y1 _ _ < <(window_geometry "$wid")
# After the release the pointer moves alone.
xdotool mousemove_relative 30 30
sleep 0.3
read -r x2 y2 _ _ < <(window_geometry "$wid")
[ "$x2 $y2" = "$x1 $y1" ] || fail "the window followed the pointer after the release"
screenshot "$wid" "$ARTEFACTS/drag.png"
echo PASS
