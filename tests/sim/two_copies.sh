#!/usr/bin/env bash
# Two copies of the game on one records folder: a long run, and a short one that starts after
# it and ends before it. Each saves at its close; the file then holds both runs' points (what
# it held before plus each run's gains) and passes its check at the next start.
set -euo pipefail
SIM=$1
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT
mkdir "$W/exe"
# The records to start from: earned by an earlier run.
printf 'seed 9\n0 hold right down\n24 hold left\n300 close\n' >"$W/earn.script"
"$SIM" --script "$W/earn.script" --dir "$W/exe" --out "$W/o0" 2>/dev/null
# Points of character c (total and sub) in a state dump.
points() { awk -F= -v c="$2" '$1 == "Total[" c "]" {t = $2} $1 == "Sub[" c "]" {s = $2} END {print t * 1000 + s}' "$1"; }
"$SIM" --ticks 0 --print --dir "$W/exe" --out "$W/o1" >"$W/before.txt" 2>/dev/null
printf 'seed 9\n0 hold right down\n24 hold left\n200000 close\n' >"$W/long.script"
printf 'seed 9\n0 hold right down\n24 hold left\n400 close\n' >"$W/short.script"
"$SIM" --script "$W/long.script" --dir "$W/exe" --out "$W/long" --print >"$W/long.txt" 2>"$W/long.err" &
long=$!
sleep 1  # the long run has read the records
"$SIM" --script "$W/short.script" --dir "$W/exe" --out "$W/short" --print >"$W/short.txt" 2>"$W/short.err"
kill -0 "$long" 2>/dev/null || { echo "FAIL: the long run ended before the short one"; exit 1; }
wait "$long"
"$SIM" --ticks 0 --print --dir "$W/exe" --out "$W/o2" >"$W/after.txt" 2>/dev/null
fails=0
for c in 1 2 3; do
  b=$(points "$W/before.txt" "$c") l=$(points "$W/long.txt" "$c") s=$(points "$W/short.txt" "$c")
  a=$(points "$W/after.txt" "$c")
  want=$((b + (l - b) + (s - b)))
  if [ "$a" -ne "$want" ]; then
    echo "FAIL: character $c: the file gives $a points, not $want (before $b, long run $((l - b)), short run $((s - b)))"
    fails=$((fails + 1))
  else
    echo "ok: character $c: $b before, +$((l - b)) by the long run, +$((s - b)) by the short one: $a"
  fi
done
total_gain=$(( $(points "$W/long.txt" 2) + $(points "$W/short.txt" 2) + $(points "$W/long.txt" 3) + $(points "$W/short.txt" 3) ))
[ "$total_gain" -gt 0 ] || { echo "FAIL: neither run scored"; exit 1; }
[ "$fails" -eq 0 ] || { sed 's/^/  /' "$W/exe/Sarn_sys.ini"; exit 1; }
echo PASS
