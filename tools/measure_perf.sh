#!/usr/bin/env bash
# Measures the real game under Xvfb in one run, each figure beside a floor taken in the same run:
#   - exec to the first presented frame, without and with music, against a bare SDL window that
#     presents once (tools/perf/bare_window.cpp) and against decoding the two stage pictures
#     alone (tools/perf/decode_floor.cpp); medians of RUNS starts each;
#   - the CPU share over SECONDS of play (utime + stime from /proc/PID/stat), without and with
#     music, against the bare window moving four sprite-sized rectangles at the same pace;
#     the lateness of every tick after it fell due and its work to the end of its presentation
#     (MAROVANE_TICKLOG); the peak memory (VmHWM) of the game and of every process under it.
# Usage: tools/measure_perf.sh [GAME] [SECONDS] [RUNS]
#   GAME defaults to build-rel/marovane, SECONDS to 60, RUNS to 15. The music is
#   assets/Lunko.mid; the game runs at its default speed (55 ms) with the dummy audio driver.
#   Set MAROVANE_PIN=CPU to pin everything to one core (taskset).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/tools/lib/x.sh"
game=$(realpath "${1:-$here/build-rel/marovane}")
secs=${2:-60}
runs=${3:-15}
music=$here/assets/Lunko.mid
warmup=2
pin=()
[ -n "${MAROVANE_PIN:-}" ] && pin=(taskset -c "$MAROVANE_PIN")

work=$(mktemp -d)
game_pid=
stop() {
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
cleanup() {
  stop "$game_pid"
  x_stop
  rm -rf "$work"
}
trap cleanup EXIT

# The floors, built from their sources.
cxx=${CXX:-g++}
$cxx -O2 -o "$work/exec_timed" "$here/tools/perf/exec_timed.cpp"
$cxx -O2 -o "$work/bare_window" "$here/tools/perf/bare_window.cpp" $(pkg-config --cflags --libs sdl2)
$cxx -O2 -o "$work/decode_floor" "$here/tools/perf/decode_floor.cpp" -ljpeg

x_start "$work"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

mkdir -p "$work/quiet" "$work/music"
cp "$game" "$work/quiet/marovane"
cp "$game" "$work/music/marovane"
cp "$music" "$work/music/Lunko.mid"

# One start of PROGRAM in DIR: milliseconds from its exec to its first presented frame.
first_frame_ms() {
  local dir=$1 prog=$2 log=$work/frame.log
  rm -f "$log"
  (cd "$dir" && MAROVANE_FIRST_FRAME_LOG="$log" exec "${pin[@]}" "$work/exec_timed" "$log" \
     "$prog" >/dev/null 2>&1) &
  game_pid=$!
  for _ in $(seq 500); do grep -q '^first-frame' "$log" 2>/dev/null && break; sleep 0.01; done
  stop "$game_pid"
  game_pid=
  awk '/^exec/ {e=$2} /^first-frame/ {f=$2} END {
    if (f == "") print "nan"; else printf "%.1f\n", (f - e) / 1e6 }' "$log"
}
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR + 1) / 2)]}'; }
# Starts all three in turn, RUNS times, so that the machine's mood touches each alike.
: >"$work/bare.ms"; : >"$work/quiet.ms"; : >"$work/music.ms"
for _ in $(seq "$runs"); do
  first_frame_ms "$work" "$work/bare_window" >>"$work/bare.ms"
  first_frame_ms "$work/quiet" "$work/quiet/marovane" >>"$work/quiet.ms"
  first_frame_ms "$work/music" "$work/music/marovane" >>"$work/music.ms"
done
decode=$("${pin[@]}" "$work/decode_floor" "$here/assets/res/A1.jpg" "$here/assets/res/A2.jpg" 21)
bare=$(median <"$work/bare.ms"); quiet=$(median <"$work/quiet.ms"); withm=$(median <"$work/music.ms")
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "first frame, median of $runs: bare window $bare ms, decode floor $decode ms"
awk -v b="$bare" -v d="$decode" -v q="$quiet" -v m="$withm" 'BEGIN {
  printf "  game without music %.1f ms = bare + %.2f x decode (goal: bare + 1.5 x decode = %.1f ms)\n", q, (q - b) / d, b + 1.5 * d
  printf "  game with music    %.1f ms = bare + %.2f x decode\n", m, (m - b) / d }'

# Peak memory of a process and everything under it, in kB.
tree_hwm() {
  local pid=$1 sum=0 kid
  sum=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
  for kid in $(pgrep -P "$pid" || true); do sum=$((sum + $(tree_hwm "$kid"))); done
  echo "$sum"
}

# The CPU time of process PID (utime + stime) over SECONDS from now: "CPU_S WALL_S PERCENT".
cpu_over_secs() {
  local pid=$1 c0 t0 c1 t1
  cpu_ticks() { sed 's/.*) //' "/proc/$pid/stat" | awk '{print $12 + $13}'; }
  c0=$(cpu_ticks); t0=$(date +%s.%N)
  sleep "$secs"
  c1=$(cpu_ticks); t1=$(date +%s.%N)
  awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$(getconf CLK_TCK)" 'BEGIN {
    printf "%.2f %.1f %.2f\n", (c1 - c0) / hz, t1 - t0, 100 * (c1 - c0) / hz / (t1 - t0) }'
}

# SECONDS of play in DIR: CPU share, tick lateness and peak memory.
play() {
  local dir=$1 what=$2
  (cd "$dir" && MAROVANE_TICKLOG="$work/ticks.log" exec "${pin[@]}" ./marovane 2>"$work/stderr") &
  game_pid=$!
  x_wait_window '^Marovane$' 10 "$game_pid" >/dev/null || true
  sleep "$warmup"
  local cpu wall share peak
  read -r cpu wall share <<<"$(cpu_over_secs "$game_pid")"
  peak=$(tree_hwm "$game_pid")
  kill -TERM "$game_pid"
  wait "$game_pid" || true
  game_pid=
  echo "$what (load: $(cut -d' ' -f1-3 /proc/loadavg)):"
  echo "  CPU: $cpu s in $wall s = $share % of a core"
  awk -v skip=$((warmup * 1000)) '$1 >= skip { print $2 / 1000 }' "$work/ticks.log" |
    sort -n >"$work/late"
  local n
  n=$(wc -l <"$work/late")
  pct() { sed -n "$(( ($1 * n + 99) / 100 ))p" "$work/late"; }
  echo "  ticks: $n; lateness ms: p50 $(pct 50), p95 $(pct 95), p99 $(pct 99), max $(tail -n1 "$work/late")"
  awk -v skip=$((warmup * 1000)) '$1 >= skip && NF >= 3 { print $3 / 1000 }' "$work/ticks.log" |
    sort -n >"$work/work"
  echo "  a tick with drawing and presentation: median $(sed -n "$(( ($(wc -l <"$work/work") + 1) / 2 ))p" "$work/work") ms"
  awk -v k="$peak" 'BEGIN { printf "  peak memory of the process tree (VmHWM): %.1f MB\n", k / 1024 }'
  if [ -s "$work/stderr" ]; then sed 's/^/  game: /' "$work/stderr"; fi
}
# The floor of playing: the bare window moving four sprite-sized rectangles at the game's pace,
# its audio device open.
floor_play() {
  (cd "$work" && MAROVANE_FLOOR_PACE=55 exec "${pin[@]}" "$work/bare_window" >/dev/null 2>&1) &
  game_pid=$!
  sleep "$warmup"
  local cpu wall share
  read -r cpu wall share <<<"$(cpu_over_secs "$game_pid")"
  stop "$game_pid"
  game_pid=
  echo "floor: a bare window moving four sprite-sized rectangles every 55 ms, audio open: $share % of a core"
}
play "$work/quiet" "without music"
play "$work/music" "with music"
floor_play
