#!/usr/bin/env bash
# The window's X shape, read back from the server, is exactly the game's outline.
GAME=$1
XSHAPE_CHECK=$2
source "$(dirname "$0")/lib.sh"
start_x
start_game
wid=$(find_window)
sleep 0.3
"$XSHAPE_CHECK" "$wid" || fail "the X shape differs from the outline"
echo PASS
