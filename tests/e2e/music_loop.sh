#!/usr/bin/env bash
# The music beside the executable plays from start-up and starts again after each end: a one-
# note piece, rendered through SDL's disk audio driver, sounds again and again.
GAME=$1
source "$(dirname "$0")/lib.sh"
command -v python3 >/dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
start_x
mkdir -p "$WORK/game"
# A standard MIDI file with one short note.
printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60' >"$WORK/game/Lunko.mid"
printf 'MTrk\x00\x00\x00\x0c\x00\x90\x3c\x60\x30\x80\x3c\x40\x00\xff\x2f\x00' >>"$WORK/game/Lunko.mid"
start_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio.raw"
find_window >/dev/null
sleep 9
kill -TERM "$GAME_PID"
wait "$GAME_PID" || fail "exit status $? after SIGTERM"
GAME_PID=
[ ! -s "$WORK/stderr" ] || fail "stderr is not empty: $(cat "$WORK/stderr")"
# Count the onsets: quarter seconds that sound after a silent one (16-bit stereo, 22050 Hz).
onsets=$(python3 - "$WORK/audio.raw" <<'PY'
import array, sys
a = array.array('h')
a.frombytes(open(sys.argv[1], 'rb').read())
win = 22050 * 2 // 4
loud = [max(abs(x) for x in a[i:i + win]) > 500 for i in range(0, len(a) - win, win)]
print(sum(1 for i, l in enumerate(loud) if l and (i == 0 or not loud[i - 1])))
PY
)
echo "the piece started $onsets times in 9 s"
[ "$onsets" -ge 3 ] || fail "the music started $onsets times, not again after each end"
echo PASS
