#!/usr/bin/env bash
# The native game's figures that the page's are set against (tests/web/page_measure.py),
# under a private Xvfb through the window-test harness: exec to its first presented frame
# (median of STARTS), and the median tick with drawing and presentation over SECONDS of
# steering, each arrow in turn for 1.5 s (from its tick log, after its first 2 s).
#   tools/native_figures.sh GAME EXEC_TIMED [SECONDS] [STARTS]
# Prints "first_frame_ms MS", "tick_ms MS" and "ticks N" ("nan" where none was measured).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/tools/lib/x.sh"
source "$here/tools/lib/window_test.sh"
game=$(realpath "$1")
timed=$(realpath "$2")
secs=${3:-30}
starts=${4:-7}
work=$(mktemp -d)
trap 'game_stop; x_stop; rm -rf "$work"' EXIT  # the folder holds a copy of the game
x_start "$work" 1280x800x24
cp "$game" "$work/marovane"
export SDL_AUDIODRIVER=dummy HOME=$work XDG_DATA_HOME=$work/data

for _ in $(seq "$starts"); do first_frame_ms "$work" "$work/marovane" "$timed"; done |
  grep -v nan | sort -n | awk '{v[NR]=$1} END {print "first_frame_ms", NR ? v[int((NR + 1) / 2)] : "nan"}'

game_start "$work" /dev/null "$work/stderr" MAROVANE_TICKLOG="$work/ticks.log"
wid=$(game_window 15)
# A click into the middle of the window (in the view) gives the game the keyboard.
read -r _ _ w h < <(x_geometry "$wid")
click_window "$wid" 1 $((w / 2)) $((h / 2))
sleep 2
end=$((SECONDS + secs))
i=0
keys=(Right Down Left Up)
while ((SECONDS < end)); do
  xdotool keydown "${keys[i % 4]}"; sleep 1.5; xdotool keyup "${keys[i % 4]}"
  i=$((i + 1))
done
game_stop
awk 'NF >= 3 && $1 >= 2000 {print $3 / 1000}' "$work/ticks.log" | sort -n |
  awk '{v[NR]=$1} END {print "tick_ms", NR ? v[int((NR + 1) / 2)] : "nan"; print "ticks", NR}'
