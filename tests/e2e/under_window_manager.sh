#!/usr/bin/env bash
# Under a window manager: the window starts centred, follows a pointer drag, stands centred
# again after it was moved away, minimised and restored, is repainted and keeps its shape.
# With a third argument "compositing" a compositing manager (xcompmgr, with shadows) runs too:
# the window then has a visual with alpha, and all of this holds the same.
GAME=$1
XSHAPE_CHECK=${2:-}
source "$(dirname "$0")/lib.sh"
command -v openbox >/dev/null || { echo "SKIP: openbox is not installed"; exit 77; }
start_x
openbox </dev/null >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
CM_PID=
if [ "${3:-}" = compositing ]; then
  command -v xcompmgr >/dev/null || { echo "SKIP: xcompmgr is not installed (package xcompmgr)"; exit 77; }
  xcompmgr -c </dev/null >"$WORK/xcompmgr.log" 2>&1 &
  CM_PID=$!
  trap 'stop "$CM_PID"; cleanup' EXIT
fi
sleep 0.5
start_game
wid=$(find_window)
sleep 0.5
read -r x y _ _ < <(window_geometry "$wid")
[ "$x $y" = "118 86" ] || fail "under the window manager the window starts at ($x, $y)"
drag_by_pointer "$wid"
xdotool windowmove "$wid" 300 200
sleep 0.3
read -r x y _ _ < <(window_geometry "$wid")
[ "$x $y" = "300 200" ] || fail "the window could not be moved away (at $x, $y)"
xdotool windowminimize "$wid"
sleep 0.5
xwininfo -id "$wid" | grep -q IsUnMapped || fail "the window did not minimise"
xdotool windowactivate "$wid"
sleep 0.8
read -r x y _ _ < <(window_geometry "$wid")
echo "restored at ($x, $y)"
[ "$x $y" = "118 86" ] || fail "after the restore the window stands at ($x, $y), not (118, 86)"
# Each variant keeps its own picture: both run at once.
shot="$ARTEFACTS/restored${3:+-$3}.png"
screenshot "$wid" "$shot"
painted=$(convert "$shot" -fill white +opaque black -format '%[fx:int(mean*788*567)]' info:)
[ "$painted" -gt 300000 ] || fail "after the restore only $painted pixels are painted"
if [ -n "$XSHAPE_CHECK" ]; then
  "$XSHAPE_CHECK" "$wid" || fail "the shape changed under the window manager"
fi
if [ -n "$CM_PID" ]; then
  depth=$(xwininfo -id "$wid" | awk '/Depth:/ {print $NF}')
  [ "$depth" = 32 ] || fail "under the compositing manager the window has depth $depth, not 32"
fi
echo PASS
