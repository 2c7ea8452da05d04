#!/usr/bin/env bash
# The game under GNOME's or KDE's compositor (mutter, kwin) nested in an Xvfb, with input sent
# to the Xvfb (through the compositor).
# As a native Wayland client: the window shows the simulator's picture of the same start, says
# in one line what differs, moves with a drag by the skin (the compositor moves it), the
# minimise mark hides it and saves the records, and SIGTERM saves them.
# As an X11 client of the compositor's Xwayland: inside the outline the simulator's picture,
# outside it the desktop (a plain window behind the game); a drag moves it exactly with the
# pointer; the minimise mark hides it and saves; brought back, it stands centred again; the
# close box ends the game.
WHICH=$1
GAME=$2
SIM=$3
XSHAPE_CHECK=$4
SCREEN=1280x1024x24
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/desktops.sh"
need xlogo x11-apps
start_x
start_nested "$WHICH"
expected_window "$SIM" "$XSHAPE_CHECK"

# --- native Wayland ---
xdotool mousemove 5 5
sleep 1
import -window root "$WORK/bare.png"
slow_records
start_wayland_game MAROVANE_SEED=7
find_drawn 788 567 "$WORK/bare.png"
x0=$DRAWN_X y0=$DRAWN_Y
echo "native window at ($x0, $y0)"
sleep 0.5
import -window root "$WORK/now.png"
convert "$WORK/now.png" -crop 788x567+$x0+$y0 +repage "$WORK/native.png"
cp "$WORK/native.png" "$ARTEFACTS/$COMPOSITOR-native.png"
d=$(differing "$WORK/native.png" "$WORK/sim.png")
[ "$d" = 0 ] || fail "native: $d pixels differ from the simulator's picture"
grep -qx 'Marovane: on Wayland the window stays rectangular.*' "$WORK/stderr" ||
  fail "the game did not say what differs on Wayland"
[ "$(wc -l <"$WORK/stderr")" = 1 ] || fail "more than the one line on stderr"

toward_middle "$x0" "$y0" 1280 1024
xdotool mousemove $((x0 + 300)) $((y0 + 300))
sleep 0.3
drag_steps "$SX" "$SY"
xdotool mousemove 5 5
find_drawn 788 567 "$WORK/bare.png"
echo "dragged to ($DRAWN_X, $DRAWN_Y)"
[ "$((DRAWN_X - x0)) $((DRAWN_Y - y0))" = "$((40 * SX)) $((25 * SY))" ] ||
  fail "native: the drag moved the window by ($((DRAWN_X - x0)), $((DRAWN_Y - y0)))"

xdotool mousemove $((DRAWN_X + 755)) $((DRAWN_Y + 15))
sleep 0.3
xdotool click 1
sleep 1
records_saved "when minimised (native)"
xdotool mousemove 5 5
sleep 0.5
import -window root "$WORK/now.png"
changed=$(convert "$WORK/bare.png" "$WORK/now.png" -compose difference -composite -threshold 1% \
          -trim -format '%w %h' info: 2>/dev/null || true)
[ "$changed" != "788 567" ] || fail "native: the window is still shown after the minimise mark"
slow_records
kill -TERM "$GAME_PID"
wait_for_exit "SIGTERM (native, minimised)"
records_saved "after SIGTERM (native)"

# --- Xwayland ---
read -r rw rh < <(in_ns xwininfo -root | awk '/^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w, h}')
in_ns xlogo -bg "rgb:00/ff/00" -fg "rgb:00/ff/00" -geometry "${rw}x$rh+0+0" >/dev/null 2>&1 &
BACKDROP_PID=$!
sleep 1
slow_records
start_xwayland_game MAROVANE_SEED=7
wid=$(timeout 10 nsenter -t "$COMPOSITOR_PID" -m -n env DISPLAY="$XWAYLAND" ${XW_AUTH:+XAUTHORITY="$XW_AUTH"} \
      xdotool search --sync --onlyvisible --name '^Marovane$' | head -n1 || true)
[ -n "$wid" ] || fail "no window on Xwayland"
place() { read -r WX WY _ _ < <(in_ns xwininfo -id "$wid" | awk '
  /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y, 0, 0}'); }
sleep 1
place
cx=$WX cy=$WY
echo "X11 window at ($WX, $WY)"
# Centred on Xwayland's screen, 28 pixels kept free at the bottom.
[ "$WX $WY" = "$(((rw - 788) / 2)) $(((rh - 28 - 567) / 2))" ] ||
  fail "the window is not centred on the ${rw} x $rh screen"
xdotool mousemove 5 5
sleep 0.3
import -window root "$WORK/now.png"
check_window_pixels "$WORK/now.png" "$WX" "$WY" "$WORK/expected.png" "$WORK/outline.pbm" start

toward_middle "$WX" "$WY" 1280 1024
xdotool mousemove $((WX + 300)) $((WY + 300))
sleep 0.3
drag_steps "$SX" "$SY"
place
echo "dragged to ($WX, $WY)"
[ "$((WX - cx)) $((WY - cy))" = "$((40 * SX)) $((25 * SY))" ] ||
  fail "X11: the drag moved the window by ($((WX - cx)), $((WY - cy)))"
xdotool mousemove 5 5
sleep 0.3
import -window root "$WORK/now.png"
check_window_pixels "$WORK/now.png" "$WX" "$WY" "$WORK/expected.png" "$WORK/outline.pbm" dragged

xdotool mousemove $((WX + 755)) $((WY + 15))
sleep 0.3
xdotool click 1
sleep 1
records_saved "when minimised (X11)"
in_ns xprop -id "$wid" WM_STATE | grep -q 'window state: Iconic' ||
  fail "X11: the window is not minimised after the minimise mark"
in_ns xdotool windowactivate "$wid" 2>/dev/null || true
sleep 1
place
echo "brought back at ($WX, $WY)"
[ "$WX $WY" = "$cx $cy" ] || fail "X11: brought back at ($WX, $WY), not centred at ($cx, $cy)"

xdotool mousemove $((WX + 774)) $((WY + 13))
sleep 0.3
xdotool click 1
wait_for_exit "the close box (X11)"
kill "$BACKDROP_PID" 2>/dev/null || true
[ ! -s "$WORK/stderr" ] || fail "the X11 game wrote to stderr"
echo PASS
