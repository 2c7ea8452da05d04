#!/usr/bin/env bash
# The first tick comes at once after start-up, however long the tick interval: with the
# records' speed at 65535 ms the cursor is drawn at the view's centre within a second.
GAME=$1
source "$(dirname "$0")/lib.sh"
mkdir -p "$WORK/game"
printf '[Sarn_sys.ini]\nspeed=65535\n' >"$WORK/game/Sarn_sys.ini"
start_x
start_game
wid=$(find_window)
sleep 1
shot="$ARTEFACTS/first_tick.png"
screenshot "$wid" "$shot"
# The middle of the dark cursor sprite; the world picture there is a light sepia.
c=$(pixel "$shot" 330 283)
echo "pixel (330, 283) of the view's centre: $c"
IFS=, read -r r g b <<<"$c"
[ "$r" -lt 100 ] && [ "$g" -lt 100 ] && [ "$b" -lt 100 ] ||
  fail "no cursor at the view's centre a second after start-up: no tick has run"
echo PASS
