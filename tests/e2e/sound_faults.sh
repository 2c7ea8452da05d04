#!/usr/bin/env bash
# Sound faults never stop the game: each gives one line on stderr and the window opens.
GAME=$1
source "$(dirname "$0")/lib.sh"
start_x

# A minimal standard MIDI file: one note.
midi() {
  printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60'
  printf 'MTrk\x00\x00\x00\x0c\x00\x90\x3c\x40\x60\x80\x3c\x40\x00\xff\x2f\x00'
}

# Runs the game until its window shows, closes it, and leaves its stderr in $WORK/stderr.
run_case() {
  start_game "$@"
  find_window >/dev/null
  sleep 0.5
  kill -TERM "$GAME_PID"
  wait "$GAME_PID" || fail "exit status $? after SIGTERM"
  GAME_PID=
}

expect_one_line() {  # pattern, case name
  local n
  n=$(grep -c -- "$1" "$WORK/stderr" || true)
  [ "$n" -eq 1 ] || fail "$2: expected one stderr line matching '$1', got $n"
  [ "$(wc -l <"$WORK/stderr")" -eq 1 ] || fail "$2: more than one line on stderr"
  echo "$2: $(cat "$WORK/stderr")"
}

mkdir -p "$WORK/game"
echo "not music" >"$WORK/game/Lunko.mid"
run_case
expect_one_line "cannot play .*Lunko.mid" "unplayable music file"

midi >"$WORK/game/Lunko.mid"
run_case SDL_SOUNDFONTS=/nonexistent/none.sf2
expect_one_line "apt-get install timgm6mb-soundfont" "no soundfont"

# Damaged soundfonts: not one at all, and one cut short.
head -c 5000 /dev/urandom >"$WORK/bad.sf2"
run_case SDL_SOUNDFONTS="$WORK/bad.sf2"
expect_one_line "soundfont .*bad.sf2 cannot be used" "a soundfont of random bytes"
head -c 100000 /usr/share/sounds/sf2/TimGM6mb.sf2 >"$WORK/cut.sf2" 2>/dev/null ||
  { printf 'RIFF\x00\x00\x10\x00sfbk'; head -c 5000 /dev/zero; } >"$WORK/cut.sf2"
run_case SDL_SOUNDFONTS="$WORK/cut.sf2"
expect_one_line "soundfont .*cut.sf2 cannot be used" "a soundfont cut short"

run_case SDL_AUDIODRIVER=no-such-driver
expect_one_line "without sound" "no audio device"

rm "$WORK/game/Lunko.mid"
run_case
[ ! -s "$WORK/stderr" ] || fail "no music file: stderr is not empty: $(cat "$WORK/stderr")"
echo "no music file: silent stderr"
echo PASS
