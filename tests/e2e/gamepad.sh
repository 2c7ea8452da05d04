#!/usr/bin/env bash
# A game pad plugged into the running game steers like the arrow keys (d-pad and left stick),
# its Back button parks the pointer like the A key, and it can be unplugged and plugged in
# again while the game runs. The pad is SDL's virtual one, attached inside the game and driven
# through the FIFO named by MAROVANE_VIRTUAL_PAD.
GAME=$1
source "$(dirname "$0")/lib.sh"
mkfifo "$WORK/pad"
start_x
start_game MAROVANE_VIRTUAL_PAD="$WORK/pad"
exec 3>"$WORK/pad"  # opens once the game reads it
wid=$(find_window)
sleep 0.7
pad() { for line in "$@"; do printf "%s\n" "$line" >&3; sleep 0.1; done; }
view() { screenshot "$wid" "$WORK/$1.png"; convert "$WORK/$1.png" -crop 643x559+4+4 +repage "$WORK/$1-view.png"; }
# Pixels of the view that changed between two shots; a scroll changes most of them.
changed() {
  printf '%.0f' "$(compare -metric AE "$WORK/$1-view.png" "$WORK/$2-view.png" null: 2>&1 || true)"
}
# Holds a control for two seconds (about 36 ticks: the cursor leaves the view's margin and the
# world scrolls), then releases it; fails unless the view scrolled.
steer() {  # steer NAME HOLD RELEASE   (pad lines)
  view "$1-before"
  pad "$2"; sleep 2; pad "$3"; sleep 0.3
  view "$1-after"
  local n
  n=$(changed "$1-before" "$1-after")
  echo "$1: $n view pixels changed"
  [ "$n" -gt 100000 ] || fail "$1 did not steer the cursor ($n pixels changed)"
}
pointer() { xdotool getmouselocation | sed 's/^x:\([0-9-]*\) y:\([0-9-]*\).*/\1 \2/'; }

pad attach
sleep 0.3
steer "d-pad right" "button dpright 1" "button dpright 0"
steer "stick left" "axis leftx -30000" "axis leftx 0"

read -r x y _ _ < <(window_geometry "$wid")
xdotool mousemove $((x + 300)) $((y + 300)); sleep 0.3
pad "button back 1" "button back 0"; sleep 0.3
[ "$(pointer)" = "$((x + 734)) $((y + 4))" ] || fail "Back did not park the pointer (at $(pointer))"
echo "Back parked the pointer"

# Without the keyboard focus the pad does nothing, as the keys do nothing then.
if command -v xlogo >/dev/null; then
  xlogo -geometry 50x50+0+0 &
  other=$!
  sleep 0.5
  logo=
  for _ in $(seq 50); do
    logo=$(xdotool search --onlyvisible --name '^xlogo$' 2>/dev/null | head -n1 || true)
    [ -n "$logo" ] && break
    sleep 0.1
  done
  [ -n "$logo" ] || fail "the other window did not appear"
  xdotool windowfocus --sync "$logo"
  sleep 0.3
  view unfocused-a
  pad "button dpright 1"; sleep 1.5; pad "button dpright 0"
  view unfocused-b
  n=$(changed unfocused-a unfocused-b)
  echo "without the focus: $n view pixels changed"
  [ "$n" -lt 100000 ] || fail "the pad steered without the focus ($n pixels changed)"
  xdotool mousemove $((x + 300)) $((y + 300)); sleep 0.3
  pad "button back 1" "button back 0"; sleep 0.3
  [ "$(pointer)" = "$((x + 300)) $((y + 300))" ] || fail "Back parked the pointer without the focus"
  stop "$other"
  xdotool windowfocus --sync "$wid"
  sleep 0.3
else
  echo "xlogo is not installed: the focus rule is not checked"
fi

# Unplugged, the pad holds nothing: a stick left pushed at the unplug does not steer on.
pad "axis leftx 30000"; sleep 0.3
pad detach; sleep 0.5
view unplugged-a; sleep 1.5; view unplugged-b
n=$(changed unplugged-a unplugged-b)
echo "unplugged: $n view pixels changed"
[ "$n" -lt 100000 ] || fail "the unplugged pad still steers ($n pixels changed)"
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended when the pad was unplugged"
pad attach; sleep 0.3
steer "d-pad down after plugging in again" "button dpdown 1" "button dpdown 0"
exec 3>&-
echo PASS
