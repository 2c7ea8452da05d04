# Shared steps of the install tests: run an installed game the way a player would and check
# that it starts and finds its music and its manual. Source it after tests/e2e/lib.sh.

# The game runs as an ordinary player: as root, as the user nobody (for whom the installed
# folders are read-only, as for any player of a system-wide install); otherwise as the caller.
PLAYER=()
if [ "$(id -u)" -eq 0 ]; then
  PLAYER=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi

# Whether the disk-audio file holds sound: some quarter second louder than a whisper.
sounds() {
  python3 - "$1" <<'PY'
import array, sys
a = array.array('h')
data = open(sys.argv[1], 'rb').read()
a.frombytes(data[:len(data) // 2 * 2])
win = 22050 * 2 // 4
peaks = [max(abs(x) for x in a[i:i + win]) for i in range(0, len(a) - win + 1, win)]
sys.exit(0 if any(p > 500 for p in peaks) else 1)
PY
}

# play_installed COMMAND GAMEDIR: starts COMMAND (the installed command, found as the menu
# would; PLAYER_PATH is the rest of its PATH) under the private X server, with a stand-in
# xdg-open and sound into a file; checks the window appears, the music sounds, a click on the
# title plate opens GAMEDIR/Manual.txt, and SIGTERM ends the game with status 0 and its
# records in the player's data folder.
play_installed() {
  local command=$1 gamedir=$2 home=$WORK/home
  mkdir -p "$home" "$WORK/bin"
  chmod 755 "$WORK"
  cat >"$WORK/bin/xdg-open" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$@" >"$home/opened"
SCRIPT
  chmod 755 "$WORK/bin/xdg-open"
  # A player cannot write into a system-wide install: as root the game runs as nobody, else
  # the game's folder is made read-only for the run.
  if [ "$(id -u)" -eq 0 ]; then
    chown nobody:nogroup "$home"
  else
    chmod a-w "$gamedir"
  fi
  # With the tune's rendered loop installed, the music needs no soundfont: none is offered.
  local fonts=()
  [ -f "$gamedir/Lunko.ogg" ] && fonts=(SDL_SOUNDFONTS=/nonexistent/none.sf2)
  (cd "$home" && exec "${PLAYER[@]}" env -i DISPLAY="$DISPLAY" HOME="$home" \
     PATH="$WORK/bin:$PLAYER_PATH" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$home/audio.raw" \
     "${fonts[@]}" "$command" >"$WORK/stdout" 2>"$WORK/stderr") &
  GAME_PID=$!
  local wid
  wid=$(find_window)
  echo "window $wid of $command"
  # The music, before any click (a button's click sound would count as sound too).
  local heard=
  for _ in $(seq 20); do
    sleep 0.5
    sounds "$home/audio.raw" 2>/dev/null && { heard=1; break; }
  done
  [ -n "$heard" ] || fail "no music sounded in 10 s"
  echo "the music sounded"
  click_at "$wid" 1 720 50
  for _ in $(seq 50); do [ -s "$home/opened" ] && break; sleep 0.1; done
  local want="file://$gamedir/Manual.txt"
  [ "$(cat "$home/opened" 2>/dev/null)" = "$want" ] ||
    fail "the title plate opened '$(cat "$home/opened" 2>/dev/null)', not '$want'"
  echo "the title plate opened $want"
  kill -TERM "$GAME_PID"
  local status=0
  wait "$GAME_PID" || status=$?
  GAME_PID=
  [ "$(id -u)" -eq 0 ] || chmod u+w "$gamedir"
  [ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
  [ ! -s "$WORK/stderr" ] || fail "stderr is not empty: $(cat "$WORK/stderr")"
  [ -f "$home/.local/share/Marovane/Sarn_sys.ini" ] ||
    fail "no records in $home/.local/share/Marovane/"
  [ ! -e "$gamedir/Sarn_sys.ini" ] || fail "records were written into $gamedir"
  echo "records: ~/.local/share/Marovane/Sarn_sys.ini"
}
