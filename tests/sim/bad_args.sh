#!/usr/bin/env bash
# Bad arguments and bad scripts of marovane-sim: each gives one clear line on stderr (the usage
# may follow) and exit status 2, before anything runs; an output that cannot be written gives
# status 1. A script or a replay writes nothing outside --out.
set -uo pipefail
SIM=$1
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT
touch "$W/file"
printf 'seed 1\n0 clock 100\n5 clock 99\n' >"$W/backwards.replay"
printf 'seed 1\n0 clock 4294967290\n5 clock 10\n' >"$W/wraps.replay"
mkdir "$W/folder"
mkdir -p "$W/taken/dump-0.txt"  # a folder where a dump goes
mkdir "$W/soak-in-the-way" && touch "$W/soak-in-the-way/soak-exe"
printf '999999999 paint\n' >"$W/far.script"
printf '0 move 5000000 10\n' >"$W/far-point.script"
printf '0 bogus \033[2J\033]0;title\a\n' >"$W/control.script"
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
2|bad value for --dump-at: 4294967295 (ticks 0 to 1000000)|--dump-at 4294967295
2|bad value for --png-at: 0,1000001 (ticks 0 to 1000000)|--png-at 0,1000001
2|bad value for --ticks: 1000001|--ticks 1000001
2|beyond the last one a script may name, 1000000: 999999999 paint|--script "$W/far.script"
2|line 1: bad point|--script "$W/far-point.script"
2|bogus .x1b.2J.x1b.0;title.x07$|--script "$W/control.script"
2|cannot make the soak's records folder|--soak --ticks 1 --out "$W/soak-in-the-way"
1|cannot write the replay $W/file/replay|--ticks 1 --record "$W/file/replay"
1|cannot write the replay /dev/full|--ticks 1 --record /dev/full
1|cannot write "$W/taken/dump-0.txt"|--ticks 1 --dump-at 0 --out "$W/taken"
0|seed 1, 5 ticks|--replay "$W/wraps.replay" --ticks 5
0|seed 18446744073709551615, 0 ticks|--seed 18446744073709551615 --ticks 0
EOF2

# The state dump on a standard output that cannot take it.
if "$SIM" --out "$W/out" --ticks 1 --print >/dev/full 2>"$W/err"; then
  echo "FAIL: --print onto a full device ended with status 0"
  fails=$((fails + 1))
else
  grep -q "cannot write the state dump" "$W/err" || { echo "FAIL: --print: $(cat "$W/err")"; fails=$((fails + 1)); }
  echo "ok: --print onto a full device: $(head -n1 "$W/err")"
fi

# A replay's save dialog that names a path elsewhere saves the picture under --out instead.
"$SIM" --soak --ticks 0 --out "$W/unlock" 2>/dev/null || { echo "FAIL: no unlocking records"; exit 1; }
{
  echo "seed 3"
  sed 's/^/file Sarn_sys.ini /' "$W/unlock/soak-exe/Sarn_sys.ini"
  echo "2 press right 300 300"
  echo "2 release right 300 300"
  echo "4 dialog $W/victim/notes.bmp"
  echo "4 dialog /dev/null"
} >"$W/save.replay"
mkdir "$W/victim" && echo "mine" >"$W/victim/notes.bmp"
"$SIM" --script "$W/save.replay" --ticks 8 --out "$W/confined" 2>"$W/err" || {
  echo "FAIL: the saving script: $(cat "$W/err")"; fails=$((fails + 1)); }
if [ "$(cat "$W/victim/notes.bmp")" != mine ] || [ ! -s "$W/confined/notes.bmp" ] ||
   [ ! -s "$W/confined/null" ]; then
  echo "FAIL: the dialog's answer was not confined to --out: $(ls "$W/confined")"
  fails=$((fails + 1))
else
  echo "ok: a dialog's answer elsewhere went to --out: $(cd "$W/confined" && echo ./*.bmp null)"
fi
# Without --out: a run that writes nothing leaves no folder behind; one that writes names it.
mkdir "$W/tmp"
TMPDIR=$W/tmp "$SIM" --ticks 2 >/dev/null 2>"$W/err"
if [ -n "$(ls -A "$W/tmp")" ]; then
  echo "FAIL: a run that wrote nothing left $(ls "$W/tmp")"; fails=$((fails + 1))
else
  echo "ok: a run without --out that wrote nothing left no folder"
fi
TMPDIR=$W/tmp "$SIM" --ticks 2 --dump-at end >/dev/null 2>"$W/err"
made=$(sed -n 's/^marovane-sim: output in //p' "$W/err")
if [ -z "$made" ] || [ ! -s "$made/dump-end.txt" ]; then
  echo "FAIL: a run that wrote a dump did not name its folder: $(cat "$W/err")"; fails=$((fails + 1))
else
  echo "ok: a run without --out named its folder"
fi
[ "$fails" -eq 0 ] || exit 1
echo PASS
