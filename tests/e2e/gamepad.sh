#!/usr/bin/env bash
# A game pad plugged into the running game plays like the keyboard: its d-pad and left stick
# (outside a dead zone) hold the arrows and A holds space in each tick's input sample, the
# d-pad steers the cursor, Back parks the pointer like the A key; without the keyboard focus it
# does nothing; it can be unplugged and plugged in again while the game runs. The pad is SDL's
# virtual one, attached inside the game and driven through the FIFO named by
# MAROVANE_VIRTUAL_PAD; the input samples are read from the session's recording
# (MAROVANE_REPLAY_OUT), which notes the held keys whenever they change.
GAME=$1
source "$(dirname "$0")/lib.sh"
mkfifo "$WORK/pad"
rec=$WORK/session.replay
start_x
start_game MAROVANE_VIRTUAL_PAD="$WORK/pad" MAROVANE_REPLAY_OUT="$rec"
exec 3>"$WORK/pad"  # opens once the game reads it
wid=$(find_window)
sleep 0.7
[ -e "$rec" ] || fail "the game does not record its session"
pad() { for line in "$@"; do printf '%s\n' "$line" >&3; sleep 0.1; done; }
# The keys held in the latest input sample that the recording noted.
held() { grep -E '^[0-9]+ hold ' "$rec" | tail -n1 | cut -d' ' -f3-; }
expect_held() {  # expect_held WANT WHAT
  local got
  got=$(held)
  [ "$got" = "$1" ] || fail "$2: the ticks saw '$got' held, not '$1'"
  echo "$2: '$got'"
}
view() { screenshot "$wid" "$WORK/$1.png"; convert "$WORK/$1.png" -crop 643x559+4+4 +repage "$WORK/$1-view.png"; }
# Pixels of the view that changed between two shots; a scroll changes most of them.
changed() {
  printf '%.0f' "$(compare -metric AE "$WORK/$1-view.png" "$WORK/$2-view.png" null: 2>&1 || true)"
}

pad attach
sleep 0.3
expect_held none "a pad at rest"
# The d-pad steers: the cursor starts 321 pixels from the view's left edge and the view
# follows once it is 443 away, about ten ticks of the right arrow.
view before
pad "button dpright 1"; sleep 1.5
expect_held right "d-pad right"
pad "button dpright 0"; sleep 0.3
view after
n=$(changed before after)
echo "d-pad right: $n view pixels changed"
[ "$n" -gt 100000 ] || fail "the d-pad did not steer the cursor ($n pixels changed)"
expect_held none "d-pad released"

# The stick: inside the dead zone nothing, outside it the heading's one or two arrows.
pad "axis leftx 5000" "axis lefty -5000"; sleep 0.3
expect_held none "stick inside the dead zone"
pad "axis leftx 0" "axis lefty 30000"; sleep 0.3
expect_held down "stick down"
pad "axis leftx -30000"; sleep 0.3
expect_held "left down" "stick down-left"
pad "axis leftx 0" "axis lefty 0" "button a 1"; sleep 0.3
expect_held space "button A"
pad "button a 0"; sleep 0.3

read -r x y _ _ < <(window_geometry "$wid")
xdotool mousemove $((x + 300)) $((y + 300)); sleep 0.3
pad "button back 1" "button back 0"; sleep 0.3
read -r px py < <(skin_point park)
[ "$(pointer)" = "$((x + px)) $((y + py))" ] || fail "Back did not park the pointer (at $(pointer))"
echo "Back parked the pointer"

# Without the keyboard focus the pad does nothing, as the keys do nothing then.
if command -v xlogo >/dev/null; then
  xlogo -geometry 50x50+0+0 2>/dev/null &
  other=$!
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
  pad "button dpleft 1"; sleep 1.5; pad "button dpleft 0"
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

# Unplugged with the stick pushed, the pad holds nothing, and the game goes on.
pad "axis leftx 30000"; sleep 0.3
expect_held right "stick right"
pad detach; sleep 0.5
expect_held none "the pad unplugged"
if ! kill -0 "$GAME_PID" 2>/dev/null; then
  status=0
  wait "$GAME_PID" || status=$?
  GAME_PID=
  fail "the game ended (status $status) when the pad was unplugged"
fi
pad attach; sleep 0.5
pad "button dpup 1"; sleep 0.3
expect_held up "d-pad up, plugged in again"
pad "button dpup 0"
exec 3>&-
echo PASS
