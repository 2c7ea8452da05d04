#!/usr/bin/env bash
# An asked --scale that would put part of the window off the screen: the window opens at the
# largest scale that fits, and one line on stderr says so.
GAME=$1
source "$(dirname "$0")/lib.sh"

check() {  # check SCREEN SCALE W H LINE
  SCREEN=$1
  start_x
  mkdir -p "$WORK/game"
  cp "$GAME" "$WORK/game/marovane"
  (cd "$WORK/game" && exec env SDL_AUDIODRIVER=dummy ./marovane --scale "$2" \
     >"$WORK/stdout" 2>"$WORK/stderr") &
  GAME_PID=$!
  local wid w h
  wid=$(find_window) || fail "$wid"
  sleep 0.3
  read -r _ _ w h < <(window_geometry "$wid")
  [ "$w $h" = "$3 $4" ] || fail "--scale $2 on $1: the window is $w x $h, not $3 x $4"
  [ "$(cat "$WORK/stderr")" = "$5" ] || fail "--scale $2 on $1: stderr is not the one line"
  stop "$GAME_PID"
  GAME_PID=
  stop "$XVFB_PID"
  XVFB_PID=
}

check 3840x2160x24 4 2364 1701 \
  "Marovane: at scale 4 the window would not fit the 3840 x 2160 screen; it opens at scale 3."
check 800x600x24 2 788 567 \
  "Marovane: at scale 2 the window would not fit the 800 x 600 screen; it opens at scale 1."
# A scale that fits is kept, and nothing is said.
check 1600x1200x24 2 1576 1134 ""
echo PASS
