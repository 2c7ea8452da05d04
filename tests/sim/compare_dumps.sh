#!/usr/bin/env bash
# tools/compare_dumps.sh over a short soak recording: the same simulator on both sides passes
# with a dump of every tick, in one run or in several; a field changed on the new side fails
# and is named; an older simulator that takes no tick ranges gets plain lists.
#   compare_dumps.sh COMPARE_DUMPS SIM
set -uo pipefail
compare=$1 sim=$2
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT
fails=0
check() {  # check WHAT WANT-STATUS PATTERN -- COMMAND...
  local what=$1 want=$2 pattern=$3 got
  shift 4
  "$@" >"$W/out" 2>&1
  got=$?
  if [ "$got" = "$want" ] && grep -q -- "$pattern" "$W/out"; then
    echo "ok: $what"
  else
    echo "FAIL: $what: status $got (want $want), output:"; head -n5 "$W/out"
    fails=$((fails + 1))
  fi
}

"$sim" --soak --seed 3 --ticks 150 --record "$W/run.replay" --out "$W/soak" >/dev/null 2>&1 ||
  { echo "FAIL: the soak recording"; exit 1; }
ticks=$(grep -c ' clock ' "$W/run.replay")
[ "$ticks" = 150 ] || { echo "FAIL: the recording has $ticks ticks, not 150"; exit 1; }

# Changes one field of the dump after tick 77 (the first tick, 0, is never touched).
cat >"$W/changed-sim" <<EOF
#!/bin/sh
"$sim" "\$@"
status=\$?
for out; do :; done  # the last argument: the --out folder
[ -f "\$out/dump-77.txt" ] && sed -i 's/^Score\[1\]=.*/Score[1]=-1/' "\$out/dump-77.txt"
exit \$status
EOF
# As a simulator from before tick ranges: a range is a bad value; logs each --dump-at.
cat >"$W/old-sim" <<EOF
#!/bin/sh
prev=
for a; do
  if [ "\$prev" = --dump-at ]; then
    case \$a in *-*) echo "marovane-sim: bad value for --dump-at: \$a" >&2; exit 2;; esac
    echo "\$a" >>"$W/old-lists"
  fi
  prev=\$a
done
exec "$sim" "\$@"
EOF
# The simulator itself, logging each --dump-at.
cat >"$W/logged-sim" <<EOF
#!/bin/sh
prev=
for a; do
  [ "\$prev" = --dump-at ] && echo "\$a" >>"$W/lists"
  prev=\$a
done
exec "$sim" "\$@"
EOF
chmod +x "$W/changed-sim" "$W/old-sim" "$W/logged-sim"

check "equal runs: every dump compared" 0 "152 dumps, every field equal" -- \
  "$compare" "$sim" "$sim" "$W/run.replay"
check "equal runs in runs of 40 ticks" 0 "152 dumps, every field equal" -- \
  env MAROVANE_DUMP_CHUNK=40 "$compare" "$sim" "$sim" "$W/run.replay"
check "equal runs in runs of 100 ticks" 0 "152 dumps, every field equal" -- \
  env MAROVANE_DUMP_CHUNK=100 "$compare" "$W/logged-sim" "$sim" "$W/run.replay"
# However long the recording, each run's list is one short range (after the probe's).
want="0-0
0-99
100-150,end"
[ "$(cat "$W/lists" 2>/dev/null)" = "$want" ] ||
  { echo "FAIL: the lists: $(cut -c1-80 "$W/lists" 2>/dev/null)"; fails=$((fails + 1)); }
check "a changed field is named with its dump" 1 "dump-77.txt" -- \
  "$compare" "$sim" "$W/changed-sim" "$W/run.replay"
grep -q '^Score\[1\]: 0 -> -1$' "$W/out" || { echo "FAIL: the changed field is not shown"; cat "$W/out"; fails=$((fails + 1)); }
check "an older simulator on the old side" 0 "152 dumps, every field equal" -- \
  env MAROVANE_DUMP_CHUNK=100 "$compare" "$W/old-sim" "$sim" "$W/run.replay"
# Its lists were plain: ticks 0 to 99, then 100 to 150 and the end.
want="$(seq -s, 0 99)
$(seq -s, 100 150),end"
[ "$(cat "$W/old-lists" 2>/dev/null)" = "$want" ] ||
  { echo "FAIL: the older simulator's lists: $(cut -c1-80 "$W/old-lists" 2>/dev/null)"; fails=$((fails + 1)); }

[ "$fails" -eq 0 ] || exit 1
echo PASS
