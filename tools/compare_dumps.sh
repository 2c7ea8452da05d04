#!/usr/bin/env bash
# Replays each recorded session with two builds of the simulator, a state dump after every
# tick, and compares the dumps field by field: a refactor must leave every one equal.
# Usage: tools/compare_dumps.sh OLD_SIM NEW_SIM REPLAY...   (e.g. a baseline build's
# tools/marovane-sim against build/tools/marovane-sim, over tests/data/session.replay or the
# recordings of `marovane-sim --soak --seed S --ticks N --record FILE`)
set -euo pipefail
export LC_ALL=C  # sort and join must agree on the order
old=$1 new=$2
shift 2
(($#)) || { echo "usage: $0 OLD_SIM NEW_SIM REPLAY..." >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for replay in "$@"; do
  ticks=$(grep -c ' clock ' "$replay" || true)
  list=$(seq -s, 0 "$ticks")
  for side in old new; do
    sim=$old; [ "$side" = new ] && sim=$new
    # The same folder name on both sides, as the dumps name the executable's folder.
    rm -rf "$work/exe"
    "$sim" --replay "$replay" --dir "$work/exe" --dump-at "$list,end" --out "$work/$side" \
      >/dev/null 2>"$work/$side.log" || true
  done
  differ=0
  for f in "$work"/old/dump-*.txt; do
    n=$(basename "$f")
    if [ ! -e "$work/new/$n" ]; then echo "$replay: $n missing on the new side"; differ=1; break; fi
    # Fields present on both sides must be equal; a field only the new side has is listed.
    if ! d=$(join -t= -j1 <(sort -t= -k1,1 "$f") <(sort -t= -k1,1 "$work/new/$n") -o 0,1.2,2.2 |
             awk -F= '$2 != $3 {print $1 ": " $2 " -> " $3}') || [ -n "$d" ]; then
      echo "$replay, $n:"; echo "$d" | head -5; differ=1; break
    fi
  done
  count=$(ls "$work"/old/dump-*.txt | wc -l)
  if [ "$differ" = 0 ]; then echo "$replay: $count dumps, every field equal"; else status=1; fi
  rm -rf "$work/old" "$work/new"
done
exit $status
