#!/usr/bin/env bash
# Bad arguments of marovane-sim: each gives one clear line on stderr (the usage may follow) and
# exit status 2, before anything runs.
set -uo pipefail
SIM=$1
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT
touch "$W/file"
printf 'seed 1\n0 clock 100\n5 clock 99\n' >"$W/backwards.replay"
printf 'seed 1\n0 clock 4294967290\n5 clock 10\n' >"$W/wraps.replay"
mkdir "$W/folder"
fails=0
# expected status | first stderr line must match | arguments
while IFS='|' read -r want pattern args; do
  [ -n "$want" ] || continue
  eval "set -- $args"
  "$SIM" --out "$W/out" "$@" >/dev/null 2>"$W/err"
  got=$?
  first=$(head -n1 "$W/err")
  if [ "$got" != "$want" ] || ! grep -q -- "$pattern" <<<"$first"; then
    echo "FAIL: marovane-sim $args: status $got (want $want), first line: $first"
    fails=$((fails + 1))
  else
    echo "ok: marovane-sim $args: $got: $first"
  fi
done <<EOF2
2|cannot make the --out folder|--out "$W/file/out"
2|cannot make the --out folder|--out /proc/none/out
2|cannot make the --dir folder|--dir "$W/file/dir"
2|is a folder, not a script|--script "$W/folder"
2|bad value for --ticks: 99999999999|--ticks 99999999999
2|bad value for --ticks: -1|--ticks -1
2|bad value for --seed: -1|--seed -1
2|bad value for --seed: 18446744073709551616|--seed 18446744073709551616
2|unknown option --bogus|--bogus
2|unknown option --bogus|--bogus 3
2|--ticks needs a value|--ticks
2|bad value for --dump-at: 9-3|--dump-at 9-3
2|bad value for --dump-at: 1-|--dump-at 1-
2|bad value for --dump-at: 1-2-3|--dump-at 1-2-3
2|bad value for --dump-at: 99999999999|--dump-at 99999999999
2|the clock goes back at tick 5|--replay "$W/backwards.replay"
0|seed 1, 5 ticks|--replay "$W/wraps.replay" --ticks 5
0|seed 18446744073709551615, 0 ticks|--seed 18446744073709551615 --ticks 0
EOF2
[ "$fails" -eq 0 ] || exit 1
echo PASS
