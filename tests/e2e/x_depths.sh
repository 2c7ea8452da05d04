#!/usr/bin/env bash
# On an X screen of depth 30 (10 bits a channel, a default visual SDL cannot draw on) the game
# draws on a 32-bit visual: inside the outline the window holds exactly the pixels it holds at
# depth 24, it keeps its X shape, and nothing is said on stderr. At depths 16 and 24 the
# window keeps the screen's own visual.
GAME=$1
XSHAPE_CHECK=$2
source "$(dirname "$0")/lib.sh"

shot_at_depth() {  # shot_at_depth DEPTH PNG WINDOW-DEPTH
  SCREEN=1024x768x$1
  start_x
  mkdir -p "$WORK/game"
  printf '[Sarn_sys.ini]\nspeed=65535\n' >"$WORK/game/Sarn_sys.ini"
  start_game MAROVANE_SEED=7
  local wid
  wid=$(find_window) || fail "depth $1: $wid"
  sleep 1
  "$XSHAPE_CHECK" "$wid" >/dev/null || fail "depth $1: the X shape is not the outline"
  local depth
  depth=$(xwininfo -id "$wid" | awk '/Depth:/ {print $NF}')
  [ "$depth" = "$3" ] || fail "on a screen of depth $1 the window has depth $depth, not $3"
  # The window's own pixels (at depth 30 the screen holds them in 10 bits a channel, and what
  # reads them back rounds), inside the outline.
  import -window "$wid" "$WORK/own.png"
  convert -size 788x567 xc:black "$WORK/own.png" "$WORK/outline.pbm" -composite -depth 8 "$2"
  [ ! -s "$WORK/stderr" ] || fail "depth $1: the game wrote to stderr"
  stop "$GAME_PID"
  GAME_PID=
  stop "$XVFB_PID"
  XVFB_PID=
}

"$XSHAPE_CHECK" --outline "$WORK/outline.pbm" || fail "cannot write the outline"
# Where the screen's own visual serves, the window keeps it.
shot_at_depth 16 "$WORK/16.png" 16
shot_at_depth 24 "$WORK/24.png" 24
shot_at_depth 30 "$WORK/30.png" 32
cp "$WORK/24.png" "$ARTEFACTS/depth24.png"
cp "$WORK/30.png" "$ARTEFACTS/depth30.png"
colours=$(identify -format %k "$WORK/30.png")
[ "$colours" -gt 1000 ] || fail "the depth-30 window holds only $colours colours"
d=$(compare -metric AE "$WORK/24.png" "$WORK/30.png" null: 2>&1 || true)
echo "pixels differing between depth 24 and depth 30: $d"
[ "$(printf '%.0f' "$d")" = 0 ] || fail "$d pixels differ between depth 24 and depth 30"
echo PASS
