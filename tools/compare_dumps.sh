#!/usr/bin/env bash
# Replays each recorded session with two builds of the simulator, a state dump after every
# tick, and compares the dumps field by field: a refactor must leave every one equal.
# Usage: tools/compare_dumps.sh OLD_SIM NEW_SIM REPLAY...   (e.g. a baseline build's
# tools/marovane-sim against build/tools/marovane-sim, over tests/data/session.replay or the
# recordings of `marovane-sim --soak --seed S --ticks N --record FILE`)
# Recordings of any length: the ticks are dumped in runs of MAROVANE_DUMP_CHUNK (default
# 5000), each compared and removed before the next, and named as ranges ("0-4999") to a
# simulator that takes them, as plain lists to an older one.
set -euo pipefail
old=$1 new=$2
shift 2
(($#)) || { echo "usage: $0 OLD_SIM NEW_SIM REPLAY..." >&2; exit 2; }
chunk=${MAROVANE_DUMP_CHUNK:-5000}
[[ $chunk =~ ^[1-9][0-9]*$ ]] || { echo "MAROVANE_DUMP_CHUNK must be a whole number" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Whether SIM takes a range of ticks in --dump-at.
takes_ranges() { "$1" --ticks 0 --dump-at 0-0 --out "$work/probe" >/dev/null 2>&1; }
declare -A ranges sims=([old]=$old [new]=$new)
for side in old new; do
  ranges[$side]=no
  if takes_ranges "${sims[$side]}"; then ranges[$side]=yes; fi
done

# Compares every dump of OLD_DIR with the one of the same name in NEW_DIR, in tick order:
# fields present on both sides must be equal (the new side may add fields). Prints the first
# dump that differs, with up to five of its fields, and fails; prints the number compared.
compare_dir() {  # compare_dir OLD_DIR NEW_DIR REPLAY
  /usr/bin/python3 - "$@" <<'EOF'
import os, re, sys
old_dir, new_dir, replay = sys.argv[1:4]
def fields(path):
    out = {}
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        for line in f:
            key, eq, value = line.rstrip("\n").partition("=")
            if eq:
                out[key] = value
    return out
def order(name):
    t = name[len("dump-"):-len(".txt")]
    return (1, 0) if t == "end" else (0, int(t))
names = sorted((n for n in os.listdir(old_dir) if re.fullmatch(r"dump-(\d+|end)\.txt", n)), key=order)
for n in names:
    if not os.path.exists(os.path.join(new_dir, n)):
        print(f"{replay}: {n} missing on the new side")
        sys.exit(1)
    a, b = fields(os.path.join(old_dir, n)), fields(os.path.join(new_dir, n))
    diff = [f"{k}: {a[k]} -> {b[k]}" for k in sorted(a) if k in b and a[k] != b[k]]
    if diff:
        print(f"{replay}, {n}:")
        print("\n".join(diff[:5]))
        sys.exit(1)
print(len(names))
EOF
}

status=0
for replay in "$@"; do
  ticks=$(grep -c ' clock ' "$replay" || true)
  count=0 differ=0
  for ((first = 0; first <= ticks && !differ; first += chunk)); do
    last=$((first + chunk - 1))
    limit=(--ticks "$last")
    if ((last >= ticks)); then last=$ticks limit=(); fi
    for side in old new; do
      if [ "${ranges[$side]}" = yes ]; then list=$first-$last; else list=$(seq -s, "$first" "$last"); fi
      ((${#limit[@]})) || list+=,end
      # The same folder on both sides, as the dumps name the executable's folder (the
      # simulator puts the files the recording started from into run/replay-exe).
      rm -rf "$work/run" "$work/$side"
      # A replay that the new code plays differently may end with status 1: its dumps are
      # compared all the same.
      "${sims[$side]}" --replay "$replay" "${limit[@]}" --dump-at "$list" --out "$work/run" \
        >/dev/null 2>"$work/$side.log" || true
      mkdir -p "$work/run"
      mv "$work/run" "$work/$side"
    done
    if ! compgen -G "$work/old/dump-*.txt" >/dev/null; then
      echo "$replay: the old simulator wrote no dump of ticks $first to $last: $(tail -n1 "$work/old.log")"
      differ=1
    elif n=$(compare_dir "$work/old" "$work/new" "$replay"); then
      count=$((count + n))
    else
      echo "$n"
      differ=1
    fi
  done
  if [ "$differ" = 0 ]; then echo "$replay: $count dumps, every field equal"; else status=1; fi
  rm -rf "$work/old" "$work/new"
done
exit $status
