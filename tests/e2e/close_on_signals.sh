#!/usr/bin/env bash
# SIGTERM, SIGINT, SIGHUP (the terminal closed) and SIGQUIT close the game like its close
# button: it ends with status 0 and its
# records file is written beside the executable.
GAME=$1
source "$(dirname "$0")/lib.sh"
start_x
for sig in TERM INT HUP QUIT; do
  rm -f "$WORK/game/Sarn_sys.ini"
  start_game
  find_window >/dev/null
  sleep 0.5
  [ ! -e "$WORK/game/Sarn_sys.ini" ] || fail "records file exists before the close"
  kill -"$sig" "$GAME_PID"
  wait_for_exit "SIG$sig"
  [ -s "$WORK/game/Sarn_sys.ini" ] || fail "no records file Sarn_sys.ini after SIG$sig"
  grep -q "^speed=55" "$WORK/game/Sarn_sys.ini" || fail "the records hold no speed"
  echo "SIG$sig: records written:"
  sed 's/^/  /' "$WORK/game/Sarn_sys.ini"
done
echo PASS
