#!/usr/bin/env bash
# kill -9 at random moments of the records' saves: during play (the simulator, the real game
# code on the real file system, saving at every minimise) and during the close of the real
# windowed game. After every kill the records file is the old one or a whole new one, and the
# next start leaves no temporary file behind.
# usage: records_kill.sh GAME SIM SIM_TRIALS WINDOW_TRIALS [long]
GAME=$1 SIM=$2 SIM_TRIALS=$3 WINDOW_TRIALS=$4
if [ "${5:-}" = long ] && [ "${MAROVANE_LONG:-}" != 1 ]; then
  echo "SKIP: the long kill trials run with MAROVANE_LONG=1"
  exit 77
fi
source "$(dirname "$0")/lib.sh"

# The old file: records that unlock, then a section of notes that every save must keep.
"$SIM" --soak --ticks 0 --out "$WORK/init" >/dev/null 2>&1 || fail "the simulator cannot start"
OLD=$WORK/old.ini
# Its check value in hexadecimal, which the game reads but never writes: every file a save
# makes differs from it, even one with the same records.
check=$(sed -n 's/^check=//p' "$WORK/init/soak-exe/Sarn_sys.ini")
sed "s/^check=.*/check=$(printf '0x%08X' $((check & 0xFFFFFFFF)))/" \
  "$WORK/init/soak-exe/Sarn_sys.ini" >"$OLD"
grep -q '^check=0x' "$OLD" || fail "no hexadecimal check in the old file"
{ echo "[notes]"; for i in $(seq 1500); do echo "note$i=kept through every save"; done
  echo "end=yes"; } >>"$OLD"

# Play that saves at every tick: the speed editor gets "1" and a backspace in turn (speed 551
# and 55), and the window is minimised; then the close.
SCRIPT=$WORK/saves.script
{ echo "seed 5"; echo "0 press middle 300 300"; echo "0 release middle 300 300"
  for t in $(seq 1 100); do
    if [ $((t % 2)) = 1 ]; then echo "$t key 1"; else echo "$t key back"; fi
    echo "$t minimised"
  done
  echo "101 close"; } >"$SCRIPT"

NEW=0 OLDSEEN=0 TEMPS=0 CHANGED=0
# Checks the records file of folder $1 after a kill, then starts the game code there again.
check_after_kill() {
  local f=$1/Sarn_sys.ini what=$2
  [ -f "$f" ] || fail "$what: no records file"
  if cmp -s "$f" "$OLD"; then
    OLDSEEN=$((OLDSEEN + 1))
  else
    NEW=$((NEW + 1))
    [ "$(head -n1 "$f")" = "[Sarn_sys.ini]" ] || fail "$what: a broken file: $(head -c 200 "$f")"
    [ "$(tail -n1 "$f")" = "end=yes" ] || fail "$what: the file is cut short"
    [ "$(grep -c '^note' "$f")" = 1500 ] || fail "$what: notes were lost"
    grep -qx 'speed=55\|speed=551' "$f" || fail "$what: a speed no save wrote"
    grep -qx 'check=-\?[0-9]*' "$f" || fail "$what: no check value a save wrote"
    grep -qx 'speed=551' "$f" && CHANGED=$((CHANGED + 1))
  fi
  ls "$1" | grep -q '^Sarn_sys\.ini\.tmp' && TEMPS=$((TEMPS + 1))
  # The next start: the check must pass (the totals survive) and the temporary files go.
  "$SIM" --dir "$1" --ticks 0 --print 2>/dev/null | grep -qx 'Total\[1\]=12000' ||
    fail "$what: the next start lost the totals"
  ! ls "$1" | grep -q '^Sarn_sys\.ini\.tmp' || fail "$what: a temporary file is left after the next start"
}

# The simulator's run time, to spread the kills over it.
mkdir -p "$WORK/sim"
cp "$OLD" "$WORK/sim/Sarn_sys.ini"
start=$(date +%s%N)
"$SIM" --dir "$WORK/sim" --script "$SCRIPT" --out "$WORK/out" >/dev/null 2>&1 || fail "the saving run failed"
run_us=$(( ($(date +%s%N) - start) / 1000 ))
grep -qx 'speed=55' "$WORK/sim/Sarn_sys.ini" || fail "the saving run ended with another speed"
echo "a run of 100 saves and the close takes $((run_us / 1000)) ms"

for i in $(seq "$SIM_TRIALS"); do
  cp "$OLD" "$WORK/sim/Sarn_sys.ini"
  "$SIM" --dir "$WORK/sim" --script "$SCRIPT" --out "$WORK/out" >/dev/null 2>&1 &
  pid=$!
  delay_us=$(( (RANDOM * 32768 + RANDOM) % (run_us * 21 / 20 + 1) ))
  sleep "$(awk -v u=$delay_us 'BEGIN { printf "%.6f", u / 1e6 }')"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  check_after_kill "$WORK/sim" "simulator trial $i"
done
echo "simulator: $SIM_TRIALS kills: $OLDSEEN old files, $NEW new ones ($CHANGED with the speed changed in play), $TEMPS with a temporary file left (removed by the next start)"

# The windowed game, killed during its close.
if [ "$WINDOW_TRIALS" -gt 0 ]; then
  start_x
  NEW=0 OLDSEEN=0 TEMPS=0
  mkdir -p "$WORK/game"
  for i in $(seq "$WINDOW_TRIALS"); do
    cp "$OLD" "$WORK/game/Sarn_sys.ini"
    start_game
    find_window >/dev/null
    ! ls "$WORK/game" | grep -q '^Sarn_sys\.ini\.tmp' || fail "trial $i: the start left a temporary file"
    kill -TERM "$GAME_PID"
    # The close comes within a tick or a wait of the loop (at most 100 ms) and takes a few.
    sleep "$(awk -v r=$RANDOM 'BEGIN { printf "%.4f", (r % 2000) / 10000 }')"
    kill -9 "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
    GAME_PID=
    check_after_kill "$WORK/game" "window trial $i"
  done
  echo "window: $WINDOW_TRIALS kills during the close: $OLDSEEN old files, $NEW new ones, $TEMPS with a temporary file left"
fi
echo PASS
