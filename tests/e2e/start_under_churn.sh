#!/usr/bin/env bash
# Starts the game COUNT times in a row while other clients keep opening and closing X
# connections: every start must show the window. A busy server now and then refuses a new
# connection, which must not stop the game from starting. Four loops make the refusals common
# enough that a game without its retries fails within a few dozen starts on a many-core machine
# (on two cores only within a few hundred: the long suite).
#   start_under_churn.sh GAME X_CHURN COUNT [CHURNERS]
GAME=$1
CHURN=$2
COUNT=$3
CHURNERS=${4:-4}
source "$(dirname "$0")/lib.sh"
start_x
churn_pids=()
stop_churn() { for p in "${churn_pids[@]}"; do stop "$p"; done; }
trap 'stop_churn; cleanup' EXIT
for _ in $(seq "$CHURNERS"); do
  "$CHURN" 2>>"$WORK/churn.log" &
  churn_pids+=($!)
done
for _ in $(seq 50); do grep -q connected "$WORK/churn.log" 2>/dev/null && break; sleep 0.1; done
grep -q connected "$WORK/churn.log" || fail "the connection loop did not reach the server"

mkdir -p "$WORK/game"
cp "$GAME" "$WORK/game/marovane"
start=$(date +%s)
for i in $(seq "$COUNT"); do
  (cd "$WORK/game" && exec env SDL_AUDIODRIVER=dummy ./marovane >"$WORK/stdout" 2>"$WORK/stderr") &
  GAME_PID=$!
  wid=
  for _ in $(seq 200); do
    wid=$(xdotool search --onlyvisible --name '^Marovane$' 2>/dev/null | head -n1 || true)
    [ -n "$wid" ] && break
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$wid" ] || fail "start $i of $COUNT: no window ($(($(date +%s) - start)) s into the run)"
  kill -TERM "$GAME_PID"
  status=0
  wait "$GAME_PID" || status=$?
  GAME_PID=
  [ "$status" -eq 0 ] || fail "start $i of $COUNT: exit status $status after SIGTERM"
  # The window must be gone before the next start looks for one.
  for _ in $(seq 100); do
    [ -z "$(xdotool search --onlyvisible --name '^Marovane$' 2>/dev/null || true)" ] && break
    sleep 0.05
  done
done
echo "$COUNT starts with $CHURNERS connection loops running, every one showed its window" \
     "($(($(date +%s) - start)) s)"
echo PASS
