#!/usr/bin/env bash
# Regenerates the voice clips (res/Z100.wav .. res/Z121.wav) and the music
# (Lunko.mid), then checks them and renders the tune once to hear-check its
# length.  Needs espeak-ng, sox, fluidsynth with the TimGM6mb soundfont and
# /usr/bin/python3.  Two runs give byte-identical files.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
assets=$(cd "$here/.." && pwd)
py=/usr/bin/python3

"$py" "$here/make_clips.py" "$assets/res"
"$py" "$here/make_midi.py" "$assets/Lunko.mid"
"$py" "$assets/check_audio.py" "$assets"
"$py" "$here/test_check_audio.py" 2>&1 | tail -1

# fluidsynth exits 0 even on a file it cannot read, so judge the render by
# its length: the tune plus at most a few seconds of ringing out.
font=/usr/share/sounds/sf2/TimGM6mb.sf2
if command -v fluidsynth >/dev/null && [ -f "$font" ]; then
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    fluidsynth -ni -g 0.9 -r 22050 -F "$tmp/render.wav" "$font" \
        "$assets/Lunko.mid" >/dev/null 2>&1
    "$py" - "$tmp/render.wav" <<'PY'
import sys, wave
with wave.open(sys.argv[1]) as w:
    seconds = w.getnframes() / w.getframerate()
print(f"rendered Lunko.mid: {seconds:.1f} s")
if not 55 <= seconds <= 70:
    sys.exit("the rendered tune should last about 60 s (plus its ringing out)")
PY
else
    echo "fluidsynth or $font missing: render check skipped" >&2
fi
