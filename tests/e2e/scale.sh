#!/usr/bin/env bash
# On a 3840 x 2160 screen the window opens at scale 2: 1576 x 1134, centred, its X shape the
# outline with every pixel doubled, the pointer parked on the doubled top tab. Held arrows
# steer, a drag follows the pointer exactly (odd offsets too), and a click at the doubled close
# box ends the game. A picture at scale 2 is the scale-1 picture with its pixels doubled. Under
# a window manager a restore centres it again.
GAME=$1
XSHAPE_CHECK=$2
SCREEN=3840x2160x24
source "$(dirname "$0")/lib.sh"
start_x

start_game
wid=$(find_window)
sleep 0.7
read -r x y w h < <(window_geometry "$wid")
echo "window at ($x, $y), $w x $h"
[ "$w $h" = "1576 1134" ] || fail "the window is $w x $h, not 1576 x 1134"
# Centred as at scale 1 on a 1920 x 1080 screen of game pixels: (566, 242) doubled.
[ "$x $y" = "1132 484" ] || fail "the window stands at ($x, $y), not (1132, 484)"
"$XSHAPE_CHECK" "$wid" 2 || fail "the X shape is not the doubled outline"
# The parked pointer is in the middle of the doubled skin pixel: one screen pixel into it.
read -r px py < <(skin_point park 2)
[ "$(pointer)" = "$((x + px + 1)) $((y + py + 1))" ] || fail "the pointer is parked at $(pointer)"

view() { screenshot "$wid" "$WORK/$1.png"; convert "$WORK/$1.png" -crop 1286x1118+8+8 +repage "$WORK/$1-view.png"; }
view before
xdotool keydown Right; sleep 2; xdotool keyup Right; sleep 0.3
view after
changed=$(compare -metric AE "$WORK/before-view.png" "$WORK/after-view.png" null: 2>&1 || true)
changed=$(printf '%.0f' "$changed")
echo "view pixels changed by the right arrow: $changed"
[ "$changed" -gt 400000 ] 2>/dev/null || fail "the view hardly changed ($changed pixels)"

# Client point (300, 300) in screen pixels, moves adding up to (+25, +30): odd steps included.
drag_by_pointer "$wid"
read -r x y _ _ < <(window_geometry "$wid")
read -r cx cy < <(skin_point close 2)
xdotool mousemove $((x + cx)) $((y + cy)); sleep 0.1
xdotool click 1; sleep 0.3
wait_for_exit "the doubled close box"

# The same start (seed, no tick after the first) at scale 1 and at scale 2.
printf '[Sarn_sys.ini]\nspeed=65535\n' >"$WORK/game/Sarn_sys.ini"
shot() {  # shot SCALE FILE
  mkdir -p "$WORK/game"
  (cd "$WORK/game" && exec env SDL_AUDIODRIVER=dummy MAROVANE_SEED=7 ./marovane --scale "$1" \
     >"$WORK/stdout" 2>"$WORK/stderr") &
  GAME_PID=$!
  local id
  id=$(find_window)
  sleep 1
  screenshot "$id" "$2"
  stop "$GAME_PID"
  GAME_PID=
}
shot 1 "$WORK/one.png"
shot 2 "$WORK/two.png"
cp "$WORK/two.png" "$ARTEFACTS/scale2.png"
[ "$(identify -format '%w %h' "$WORK/two.png")" = "1576 1134" ] || fail "the scale-2 picture has the wrong size"
convert "$WORK/one.png" -scale 200% "$WORK/one-doubled.png"
diff=$(compare -metric AE "$WORK/one-doubled.png" "$WORK/two.png" null: 2>&1 || true)
diff=$(printf '%.0f' "$diff")
echo "pixels differing from the doubled scale-1 picture: $diff"
[ "$diff" = "0" ] || fail "the scale-2 picture is not the scale-1 one doubled ($diff pixels differ)"

# Under a window manager: moved away, minimised and restored, it stands centred again, with
# its doubled shape.
if command -v openbox >/dev/null; then
  openbox </dev/null >"$WORK/openbox.log" 2>&1 &
  WM_PID=$!
  sleep 0.5
  start_game
  wid=$(find_window)
  sleep 0.7
  xdotool windowmove "$wid" 301 201
  sleep 0.3
  xdotool windowminimize "$wid"
  sleep 0.5
  xwininfo -id "$wid" | grep -q IsUnMapped || fail "the window did not minimise"
  xdotool windowactivate "$wid"
  sleep 0.8
  read -r x y _ _ < <(window_geometry "$wid")
  echo "restored at ($x, $y)"
  [ "$x $y" = "1132 484" ] || fail "after the restore the window stands at ($x, $y), not (1132, 484)"
  "$XSHAPE_CHECK" "$wid" 2 || fail "the doubled shape changed under the window manager"
else
  echo "openbox is not installed: the restore at scale 2 is not checked"
fi
echo PASS
