#!/usr/bin/env bash
# The audio device is open only while something sounds: open at start-up for the clips, closed
# after a few silent seconds, opened again for the next clip, which is heard; with the shipped
# tune it stays open, streaming the tune's rendered loop (no soundfont needed), while a changed
# tune is synthesised. The device is seen by its thread (SDL names it SDLAudioP*); what sounds
# is what SDL's disk driver writes (16-bit stereo, 22050 Hz; the file starts anew at each
# opening of the device).
GAME=$1
source "$(dirname "$0")/lib.sh"
command -v python3 >/dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
start_x

device_open() { grep -q '^SDLAudioP' /proc/"$GAME_PID"/task/*/comm 2>/dev/null; }
# Waits up to $2 tenths of a second for the device to be open ($1 = yes) or closed (no).
await_device() {
  for _ in $(seq "$2"); do
    if device_open; then [ "$1" = yes ] && return 0; else [ "$1" = no ] && return 0; fi
    sleep 0.1
  done
  return 1
}
# The loudest sample that the disk driver has written so far.
peak() {
  python3 - "$WORK/audio.raw" <<'PY'
import array, sys
a = array.array('h')
data = open(sys.argv[1], 'rb').read()
a.frombytes(data[:len(data) // 2 * 2])
print(max((abs(x) for x in a), default=0))
PY
}
quit_game() {
  kill -TERM "$GAME_PID"
  wait "$GAME_PID" || fail "exit status $? after SIGTERM"
  GAME_PID=
}
disk=(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio.raw")

# No music: open at start-up, closed when idle, reopened for a clip (a middle-button press
# sounds one), closed again.
start_game "${disk[@]}"
wid=$(find_window)
device_open || fail "the device is not open at start-up"
await_device no 80 || fail "the device is still open after 8 s of silence"
echo "closed after a silent spell"
: >"$WORK/audio.raw"
click_at "$wid" 2 300 300
await_device yes 20 || fail "a clip did not open the device"
sleep 1.2
loud=$(peak)
[ "$loud" -gt 1000 ] || fail "the clip after the reopening was not heard (peak $loud)"
echo "reopened for a clip, heard at peak $loud"
await_device no 80 || fail "the device did not close again after the clip"
echo "closed again"
[ ! -s "$WORK/stderr" ] || fail "stderr is not empty"
quit_game

# The shipped tune beside the game: its loop plays without any soundfont, and the device stays open.
dir=$(dirname "$GAME")
if [ ! -f "$dir/Lunko.ogg" ]; then
  echo "built without the rendered loop: the rest is skipped"
  echo PASS
  exit 0
fi
mkdir -p "$WORK/game"
cp "$dir/Lunko.mid" "$dir/Lunko.ogg" "$WORK/game/"
start_game "${disk[@]}" SDL_SOUNDFONTS=/nonexistent/none.sf2
find_window >/dev/null
sleep 5
device_open || fail "the device closed while the music played"
loud=$(peak)
[ "$loud" -gt 1000 ] || fail "the shipped tune's loop was not heard (peak $loud)"
[ ! -s "$WORK/stderr" ] || fail "the loop looked for a soundfont"
echo "the shipped tune streams from its loop (peak $loud), the device stays open"
quit_game

# The loop starts again at each end, as the synthesised tune does: a loop of one short tone
# (a stand-in beside the shipped tune) sounds again and again.
if command -v oggenc >/dev/null; then
  python3 - "$WORK/tone.wav" <<'PY'
import math, struct, sys, wave
with wave.open(sys.argv[1], 'wb') as w:
    w.setnchannels(2); w.setsampwidth(2); w.setframerate(22050)
    tone = [int(12000 * math.sin(2 * math.pi * 440 * i / 22050)) if i < 8000 else 0
            for i in range(22050)]
    w.writeframes(b''.join(struct.pack('<hh', x, x) for x in tone))
PY
  oggenc --quiet -o "$WORK/game/Lunko.ogg" "$WORK/tone.wav"
  : >"$WORK/audio.raw"
  start_game "${disk[@]}" SDL_SOUNDFONTS=/nonexistent/none.sf2
  find_window >/dev/null
  sleep 6
  quit_game
  onsets=$(python3 - "$WORK/audio.raw" <<'PY'
import array, sys
a = array.array('h')
data = open(sys.argv[1], 'rb').read()
a.frombytes(data[:len(data) // 2 * 2])
win = 22050 * 2 // 8
loud = [max(abs(x) for x in a[i:i + win]) > 1000 for i in range(0, len(a) - win, win)]
print(sum(1 for i, l in enumerate(loud) if l and (i == 0 or not loud[i - 1])))
PY
)
  echo "a one-second loop started $onsets times in 6 s"
  [ "$onsets" -ge 4 ] || fail "the loop started $onsets times, not again after each end"
  cp "$dir/Lunko.ogg" "$WORK/game/"
fi

# A changed tune is not the shipped one: it is synthesised, so it needs the soundfont.
printf '\x00' >>"$WORK/game/Lunko.mid"
start_game "${disk[@]}" SDL_SOUNDFONTS=/nonexistent/none.sf2
find_window >/dev/null
sleep 1
grep -q "apt-get install timgm6mb-soundfont" "$WORK/stderr" ||
  fail "a changed tune was not synthesised"
echo "a changed tune is synthesised"
quit_game
echo PASS
