#!/usr/bin/env bash
# Measures the running game under Xvfb: its CPU share over a stretch of play (utime + stime
# from /proc/PID/stat), how late each tick starts after it fell due (MAROVANE_TICKLOG), and its
# peak memory (VmHWM).
# Usage: tools/measure_cpu.sh [GAME] [SECONDS] [MUSIC.mid]
#   GAME defaults to build/marovane, SECONDS to 20; a MUSIC file is put beside the copy.
# The game runs at its default speed (55 ms) with the dummy audio driver.
set -euo pipefail
game=${1:-build/marovane}
secs=${2:-20}
music=${3:-}
warmup=2

work=$(mktemp -d)
xvfb_pid=
game_pid=
stop() {
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
cleanup() {
  stop "$game_pid"
  stop "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"

cp "$game" "$work/marovane"
[ -n "$music" ] && cp "$music" "$work/Lunko.mid"
(cd "$work" && exec env SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} MAROVANE_TICKLOG="$work/ticks.log" \
  ./marovane 2>"$work/stderr") &
game_pid=$!
for _ in $(seq 100); do
  xdotool search --onlyvisible --name '^Marovane$' >/dev/null 2>&1 && break
  sleep 0.1
done
sleep "$warmup"

cpu_ticks() { sed 's/.*) //' "/proc/$game_pid/stat" | awk '{print $12 + $13}'; }
c0=$(cpu_ticks); t0=$(date +%s.%N)
sleep "$secs"
c1=$(cpu_ticks); t1=$(date +%s.%N)
peak=$(awk '/^VmHWM/ {print $2 " " $3}' "/proc/$game_pid/status")
kill -TERM "$game_pid"
wait "$game_pid" || true
game_pid=

hz=$(getconf CLK_TCK)
awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$hz" 'BEGIN {
  printf "CPU: %.2f s of CPU in %.2f s = %.2f %% of a core\n", (c1 - c0) / hz, t1 - t0,
         100 * (c1 - c0) / hz / (t1 - t0) }'
# Lateness of every tick after the warm-up, in milliseconds.
awk -v skip=$((warmup * 1000)) '$1 >= skip { print $2 / 1000 }' "$work/ticks.log" | sort -n >"$work/late"
n=$(wc -l <"$work/late")
pct() { sed -n "$(( ($1 * n + 99) / 100 ))p" "$work/late"; }
echo "ticks: $n; lateness ms: p50 $(pct 50), p95 $(pct 95), p99 $(pct 99), max $(tail -n1 "$work/late")"
echo "peak memory (VmHWM): $peak"
[ -s "$work/stderr" ] && sed 's/^/game: /' "$work/stderr"
exit 0
