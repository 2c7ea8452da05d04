#!/usr/bin/env bash
# Start-up parks the pointer on the top tab, and the A key (a key event with its virtual key
# code) parks it there again.
GAME=$1
source "$(dirname "$0")/lib.sh"
start_x
start_game
wid=$(find_window)
sleep 0.5
read -r x y _ _ < <(window_geometry "$wid")
read -r px py < <(skin_point park)
parked="$((x + px)) $((y + py))"
[ "$(pointer)" = "$parked" ] || fail "after start-up the pointer is at $(pointer), not $parked"
xdotool mousemove $((x + 300)) $((y + 300))
sleep 0.3
[ "$(pointer)" != "$parked" ] || fail "the pointer did not leave the top tab"
xdotool key b
sleep 0.3
[ "$(pointer)" = "$((x + 300)) $((y + 300))" ] || fail "the B key moved the pointer"
xdotool key a
sleep 0.3
[ "$(pointer)" = "$parked" ] || fail "after the A key the pointer is at $(pointer), not $parked"
echo "pointer parked at $parked"
echo PASS
