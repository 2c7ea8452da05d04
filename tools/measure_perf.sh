#!/usr/bin/env bash
# Measures the real game under Xvfb in one run, each figure beside a floor taken in the same run:
#   - exec to the first presented frame, without and with music, against a bare SDL window that
#     presents once (tools/perf/bare_window.cpp) and against decoding the two stage pictures
#     alone (tools/perf/decode_floor.cpp); medians of RUNS starts each;
#   - the CPU share over SECONDS of play (utime + stime from /proc/PID/stat), without and with
#     music, with SDL's dummy audio driver and with a real sound server (a private PulseAudio
#     with a null sink, started and ended here, one for the game and one for the floor, each
#     server's share counted with its client's), against the floor of playing: the bare window
#     moving four sprite-sized rectangles at the same pace (its audio device closed beside the
#     silent game, open beside the game with music), run side by side with the game over the
#     same seconds; the lateness of every tick after it fell due and its work to the end of its
#     presentation (MAROVANE_TICKLOG); the peak memory (VmHWM) of the game and of every process
#     under it;
#   - with the sound server, how soon a clip sounds after its event, from the server's captured
#     output (tools/perf/clip_latency.py), with the device closed and open.
# Usage: tools/measure_perf.sh [GAME] [SECONDS] [RUNS]
#   GAME defaults to build-rel/marovane, SECONDS to 60, RUNS to 15. The music is
#   assets/Lunko.mid (with the rendered loop Lunko.ogg beside GAME, when there is one); the game
#   runs at its default speed (55 ms).
#   MAROVANE_PIN=CPU[,CPU2] pins the game and its server to CPU and the floor and its server to
#   CPU2 (CPU when not given), with taskset.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/tools/lib/x.sh"
source "$here/tools/lib/window_test.sh"
game=$(realpath "${1:-$here/build-rel/marovane}")
secs=${2:-60}
runs=${3:-15}
music=$here/assets/Lunko.mid
# Seconds before the figures start: the silent game keeps its device for 3 s after start-up.
warmup=5
pin=() floor_pin=()
if [ -n "${MAROVANE_PIN:-}" ]; then
  pin=(taskset -c "${MAROVANE_PIN%%,*}")
  floor_pin=(taskset -c "${MAROVANE_PIN##*,}")
fi

work=$(mktemp -d)
game_pid=
floor_pid=
pulse_pids=()
stop() {
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
cleanup() {
  stop "$game_pid"
  stop "$floor_pid"
  for p in "${pulse_pids[@]}"; do stop "$p"; done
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
loop=$(dirname "$game")/Lunko.ogg
[ -f "$loop" ] && cp "$loop" "$work/music/"

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR + 1) / 2)]}'; }
# Starts all three in turn, RUNS times, so that the machine's mood touches each alike.
: >"$work/bare.ms"; : >"$work/quiet.ms"; : >"$work/music.ms"
for _ in $(seq "$runs"); do
  first_frame_ms "$work" "$work/bare_window" "$work/exec_timed" ${pin[@]+"${pin[@]}"} >>"$work/bare.ms"
  first_frame_ms "$work/quiet" "$work/quiet/marovane" "$work/exec_timed" ${pin[@]+"${pin[@]}"} >>"$work/quiet.ms"
  first_frame_ms "$work/music" "$work/music/marovane" "$work/exec_timed" ${pin[@]+"${pin[@]}"} >>"$work/music.ms"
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

# The CPU time (utime + stime) of the processes PIDS..., in clock ticks, one line each.
cpu_ticks() {
  local pid
  for pid in "$@"; do sed 's/.*) //' "/proc/$pid/stat" | awk '{print $12 + $13}'; done
}
# The share of a core that each group of processes took over SECONDS from now, for groups
# given as "PID[+PID...]" words: one "PERCENT" line per group, in order, then the wall time.
cpu_over_secs() {
  local groups=("$@") all=() g t0 t1
  for g in "${groups[@]}"; do all+=(${g//+/ }); done
  cpu_ticks "${all[@]}" >"$work/c0"; t0=$(date +%s.%N)
  sleep "$secs"
  cpu_ticks "${all[@]}" >"$work/c1"; t1=$(date +%s.%N)
  local sizes=()
  for g in "${groups[@]}"; do sizes+=("$(wc -w <<<"${g//+/ }")"); done
  paste "$work/c0" "$work/c1" | awk -v sizes="${sizes[*]}" -v t0="$t0" -v t1="$t1" \
      -v hz="$(getconf CLK_TCK)" '
    { d[NR] = $2 - $1 }
    END {
      n = split(sizes, s, " "); k = 0
      for (i = 1; i <= n; i++) {
        sum = 0
        for (j = 0; j < s[i]; j++) sum += d[++k]
        printf "%.2f\n", 100 * sum / hz / (t1 - t0)
      }
      printf "%.1f\n", t1 - t0
    }'
}

# A private PulseAudio with a null sink, named NAME: its runtime folder in $work/pulse-NAME
# (clients find it through XDG_RUNTIME_DIR), its pid in pulse_pid.
start_pulse() {
  local name=$1 dir=$work/pulse-$1
  shift
  mkdir -p "$dir/home" "$dir/run"
  chmod 700 "$dir/run"
  HOME=$dir/home XDG_RUNTIME_DIR=$dir/run "$@" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
    -L "module-null-sink sink_name=s" -L module-native-protocol-unix \
    >"$dir/log" 2>&1 &
  pulse_pid=$!
  pulse_pids+=("$pulse_pid")
  for _ in $(seq 100); do
    [ -S "$dir/run/pulse/native" ] && return 0
    sleep 0.05
  done
  echo "PulseAudio did not start: $(cat "$dir/log")" >&2
  exit 1
}
end_pulse() {
  stop "$1"
  local kept=() p
  for p in "${pulse_pids[@]}"; do [ "$p" = "$1" ] || kept+=("$p"); done
  pulse_pids=("${kept[@]}")
}

late_stats() {
  awk -v skip=$((warmup * 1000)) '$1 >= skip { print $2 / 1000 }' "$work/ticks.log" |
    sort -n >"$work/late"
  local n
  n=$(wc -l <"$work/late")
  pct() { sed -n "$(( ($1 * n + 99) / 100 ))p" "$work/late"; }
  echo "  ticks: $n; lateness ms: p50 $(pct 50), p95 $(pct 95), p99 $(pct 99), max $(tail -n1 "$work/late")"
  awk -v skip=$((warmup * 1000)) '$1 >= skip && NF >= 3 { print $3 / 1000 }' "$work/ticks.log" |
    sort -n >"$work/work"
  echo "  a tick with drawing and presentation: median $(sed -n "$(( ($(wc -l <"$work/work") + 1) / 2 ))p" "$work/work") ms"
}

# SECONDS of play in DIR with the audio DRIVER, side by side with the floor of playing (its
# audio device open when FLOOR_AUDIO is 1): the CPU shares, servers included, tick lateness and
# peak memory.
play() {
  local dir=$1 what=$2 driver=$3 floor_audio=$4
  local game_env=(SDL_AUDIODRIVER="$driver") floor_env=(SDL_AUDIODRIVER="$driver")
  local game_server= floor_server=
  if [ "$driver" = pulseaudio ]; then
    start_pulse game "${pin[@]}"; game_server=$pulse_pid
    start_pulse floor "${floor_pin[@]}"; floor_server=$pulse_pid
    game_env+=(XDG_RUNTIME_DIR="$work/pulse-game/run")
    floor_env+=(XDG_RUNTIME_DIR="$work/pulse-floor/run")
  fi
  (cd "$dir" && exec env "${game_env[@]}" MAROVANE_TICKLOG="$work/ticks.log" "${pin[@]}" \
     ./marovane 2>"$work/stderr") &
  game_pid=$!
  (cd "$work" && exec env "${floor_env[@]}" MAROVANE_FLOOR_PACE=55 MAROVANE_FLOOR_AUDIO="$floor_audio" \
     "${floor_pin[@]}" "$work/bare_window" >/dev/null 2>&1) &
  floor_pid=$!
  x_wait_window '^Marovane$' 10 "$game_pid" >/dev/null || true
  sleep "$warmup"
  local shares game_share server_share floor_share floor_server_share wall peak
  if [ -n "$game_server" ]; then
    shares=$(cpu_over_secs "$game_pid" "$game_server" "$floor_pid" "$floor_server")
    read -r game_share server_share floor_share floor_server_share wall <<<"$(echo $shares)"
  else
    shares=$(cpu_over_secs "$game_pid" "$floor_pid")
    read -r game_share floor_share wall <<<"$(echo $shares)"
  fi
  peak=$(tree_hwm "$game_pid")
  kill -TERM "$game_pid"
  wait "$game_pid" || true
  game_pid=
  stop "$floor_pid"
  floor_pid=
  local floor_what="the floor (bare window, four rectangles every 55 ms, audio $([ "$floor_audio" = 1 ] && echo open || echo closed))"
  echo "$what, $driver driver (load: $(cut -d' ' -f1-3 /proc/loadavg), $wall s):"
  if [ -n "$game_server" ]; then
    awk -v g="$game_share" -v s="$server_share" -v f="$floor_share" -v fs="$floor_server_share" \
        -v fw="$floor_what" 'BEGIN {
      printf "  CPU: game %.2f %% + its server %.2f %% = %.2f %% of a core\n", g, s, g + s
      printf "  %s: %.2f %% + its server %.2f %% = %.2f %%\n", fw, f, fs, f + fs }'
    end_pulse "$game_server"
    end_pulse "$floor_server"
  else
    echo "  CPU: game $game_share % of a core"
    echo "  $floor_what: $floor_share %"
  fi
  late_stats
  awk -v k="$peak" 'BEGIN { printf "  peak memory of the process tree (VmHWM): %.1f MB\n", k / 1024 }'
  if [ -s "$work/stderr" ]; then sed 's/^/  game: /' "$work/stderr"; fi
}

play "$work/quiet" "without music" dummy 0
play "$work/music" "with music" dummy 1
if command -v pulseaudio >/dev/null && command -v parec >/dev/null; then
  play "$work/quiet" "without music" pulseaudio 0
  play "$work/music" "with music" pulseaudio 1
  # How soon a clip sounds: middle-button presses on the silent game, through the server.
  start_pulse game "${pin[@]}"
  (cd "$work/quiet" && exec env SDL_AUDIODRIVER=pulseaudio XDG_RUNTIME_DIR="$work/pulse-game/run" \
     "${pin[@]}" ./marovane 2>"$work/stderr") &
  game_pid=$!
  wid=$(x_wait_window '^Marovane$' 10 "$game_pid") || { echo "the game showed no window" >&2; exit 1; }
  echo "a clip through the server (load: $(cut -d' ' -f1-3 /proc/loadavg)):"
  XDG_RUNTIME_DIR="$work/pulse-game/run" /usr/bin/python3 "$here/tools/perf/clip_latency.py" \
    "$game_pid" "$wid" "$here/assets/res/Z100.wav" s.monitor 5
  stop "$game_pid"
  game_pid=
  end_pulse "$pulse_pid"
else
  echo "the sound server figures need pulseaudio and pulseaudio-utils (apt-get install them)"
fi
