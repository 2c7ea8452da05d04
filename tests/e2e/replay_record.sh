#!/usr/bin/env bash
# A session of the real game recorded with MAROVANE_REPLAY_OUT replays in the simulator to the
# same end: the replay brings the records the game started from, every tick of the replay
# starts on the same window pixels as the game's did (the recording carries a hash of them per
# tick, which the simulator checks), the records the simulator's close writes equal the game's,
# and recording the replay once more gives the same file, frames included.
GAME=$1
SIM=$2
source "$(dirname "$0")/lib.sh"
command -v "$SIM" >/dev/null || [ -x "$SIM" ] || fail "no simulator $SIM"

# Records that unlock every control, as the soak makes them.
"$SIM" --soak --ticks 0 --out "$WORK/prep" >/dev/null 2>&1 || fail "cannot make the records"
mkdir -p "$WORK/game"
cp "$WORK/prep/soak-exe/Sarn_sys.ini" "$WORK/game/"

start_x
start_game MAROVANE_REPLAY_OUT="$WORK/session.replay"
wid=$(find_window)
sleep 0.5
if [ ! -e "$WORK/session.replay" ]; then
  echo "SKIP: this build of the game does not record (MAROVANE_REPLAY_OUT is not wired)"
  exit 77
fi
read -r x y w h < <(window_geometry "$wid")
xdotool mousemove $((x + 300)) $((y + 300)) click 1
# Steer for a while with held keys (longer than a tick: a tap is shorter than one), with a
# shortcut, a repaint of the stage buttons and a speed-editor round trip on the way.
for keys in Right "Right Down" Down Left "Up Left" space Right; do
  for k in $keys; do xdotool keydown "$k"; done
  sleep 0.7
  for k in $keys; do xdotool keyup "$k"; done
  sleep 0.1
done
xdotool key shift+g
xdotool mousemove $((x + 720)) $((y + 80)) click 1
sleep 0.3
xdotool mousemove $((x + 300)) $((y + 300)) click 2
sleep 0.3
xdotool click 2
sleep 0.3
# The close box ends the game; its records are written.
xdotool mousemove $((x + 770)) $((y + 10)) click 1
for _ in $(seq 50); do
  kill -0 "$GAME_PID" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not close"
wait "$GAME_PID" || fail "the game ended with an error"
GAME_PID=
cp "$WORK/session.replay" "$ARTEFACTS/session.replay"
ticks=$(grep -c ' clock ' "$WORK/session.replay")
[ "$ticks" -gt 50 ] || fail "only $ticks ticks recorded"
frames=$(grep -c ' frame ' "$WORK/session.replay")
[ "$frames" = "$ticks" ] || fail "$frames window frames recorded for $ticks ticks"

"$SIM" --replay "$WORK/session.replay" --out "$WORK/sim" \
       --dump-at end --record "$WORK/again.replay" 2>"$WORK/sim.log" ||
  { sed 's/^/  sim: /' "$WORK/sim.log"; fail "the replay did not run through"; }
grep -q ', closed' "$WORK/sim.log" || fail "the replay did not close"
grep -q ", $frames recorded frames checked" "$WORK/sim.log" ||
  { sed 's/^/  sim: /' "$WORK/sim.log"; fail "the replay did not check all $frames frames"; }
cmp -s "$WORK/game/Sarn_sys.ini" "$WORK/sim/replay-exe/Sarn_sys.ini" ||
  fail "records differ: $(diff "$WORK/game/Sarn_sys.ini" "$WORK/sim/replay-exe/Sarn_sys.ini")"
diff <(grep -v '^#' "$WORK/session.replay") <(grep -v '^#' "$WORK/again.replay") >"$WORK/rediff" ||
  { head -20 "$WORK/rediff"; fail "recording the replay again gives another file"; }
echo "replayed $ticks ticks, each on the game's window pixels; records:"; sed 's/^/  /' "$WORK/sim/replay-exe/Sarn_sys.ini"
echo PASS
