#!/usr/bin/env bash
# SIGTERM and SIGINT close the game like its close button: it ends with status 0 and its
# records file is written beside the executable.
GAME=$1
source "$(dirname "$0")/lib.sh"
start_x
for sig in TERM INT; do
  rm -f "$WORK/game/Sarn_sys.ini"
  start_game
  find_window >/dev/null
  sleep 0.5
  [ ! -e "$WORK/game/Sarn_sys.ini" ] || fail "records file exists before the close"
  kill -"$sig" "$GAME_PID"
  for _ in $(seq 50); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$GAME_PID" 2>/dev/null && fail "still running 5 s after SIG$sig"
  status=0
  wait "$GAME_PID" || status=$?
  GAME_PID=
  [ "$status" -eq 0 ] || fail "exit status $status after SIG$sig"
  [ -s "$WORK/game/Sarn_sys.ini" ] || fail "no records file Sarn_sys.ini after SIG$sig"
  grep -q "^speed=55" "$WORK/game/Sarn_sys.ini" || fail "the records hold no speed"
  echo "SIG$sig: records written:"
  sed 's/^/  /' "$WORK/game/Sarn_sys.ini"
done
echo PASS
