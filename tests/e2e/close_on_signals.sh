#!/usr/bin/env bash
# SIGTERM, SIGINT, SIGHUP (the terminal closed) and SIGQUIT close the game like its close
# button: it ends with status 0 and its records file is written beside the executable. They do
# so within 5 s while a message box is shown as well (the start-up's word about a records file
# it cannot use): the box goes with the game, nothing it started stays behind, and the run is
# saved to the user's data folder. A stderr whose reader has gone (a launcher that closed it)
# does not end the game when it writes there.
GAME=$1
source "$(dirname "$0")/lib.sh"
start_x
export HOME=$WORK/home
unset XDG_DATA_HOME
mkdir -p "$HOME"
user_records=$HOME/.local/share/Marovane/Sarn_sys.ini
for sig in TERM INT HUP QUIT; do
  rm -f "$WORK/game/Sarn_sys.ini"
  start_game
  find_window >/dev/null
  sleep 0.5
  [ ! -e "$WORK/game/Sarn_sys.ini" ] || fail "records file exists before the close"
  [ ! -e "$HOME/.local/share/Marovane" ] || fail "the data folder was made though nothing went there"
  kill -"$sig" "$GAME_PID"
  wait_for_exit "SIG$sig"
  [ -s "$WORK/game/Sarn_sys.ini" ] || fail "no records file Sarn_sys.ini after SIG$sig"
  grep -q "^speed=55" "$WORK/game/Sarn_sys.ini" || fail "the records hold no speed"
  [ ! -e "$HOME/.local/share/Marovane" ] || fail "the data folder was made though nothing went there"
  echo "SIG$sig: records written:"
  sed 's/^/  /' "$WORK/game/Sarn_sys.ini"
done

# The box's process: a child of the game (SDL forks it), once the box is up.
box_child() {
  local child=
  for _ in $(seq 100); do
    child=$(pgrep -x -P "$GAME_PID" marovane | head -n1 || true)
    [ -n "$child" ] && break
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before it showed its message"
    sleep 0.05
  done
  [ -n "$child" ] || fail "no message box appeared"
  echo "$child"
}
for sig in TERM INT HUP QUIT PIPE-STDERR; do
  rm -rf "$WORK/game" "$HOME/.local"
  mkdir -p "$WORK/game"
  head -c 70000 /dev/zero | tr '\0' 'x' >"$WORK/game/Sarn_sys.ini"  # too large to be records
  if [ "$sig" = PIPE-STDERR ]; then
    cp "$GAME" "$WORK/game/marovane"
    # Its stderr is a pipe whose reader has already ended.
    (cd "$WORK/game" && exec env SDL_AUDIODRIVER=dummy ./marovane >"$WORK/stdout" 2> >(exit 0)) &
    GAME_PID=$!
    sig=TERM
  else
    start_game
  fi
  child=$(box_child)
  sleep 0.7
  kill -0 "$child" 2>/dev/null || fail "the box ended by itself"
  kill -"$sig" "$GAME_PID"
  wait_for_exit "SIG$sig under a message box"
  kill -0 "$child" 2>/dev/null && fail "the box's process $child outlived the game"
  [ "$(stat -c %s "$WORK/game/Sarn_sys.ini")" = 70000 ] || fail "the oversized file was touched"
  [ -s "$user_records" ] || fail "the run was not saved to the data folder after SIG$sig"
  grep -q "^speed=55" "$user_records" || fail "the saved records hold no speed"
  echo "SIG$sig under a message box: closed, the box gone, the run saved to the data folder"
done
echo PASS
