#!/usr/bin/env bash
# The options of the real executable, with no display at all: --help and --version print on
# stdout and end with 0, a mistake prints one line on stderr and ends with 2, and none of them
# opens a window or writes records.
set -euo pipefail
GAME=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cp "$GAME" "$WORK/marovane"
run() {  # expected status, then the arguments; leaves stdout and stderr in $WORK/out, err
  local want=$1 status=0
  shift
  (cd "$WORK" && env -i HOME="$WORK" PATH=/usr/bin:/bin ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} \
     timeout 10 ./marovane "$@") >"$WORK/out" 2>"$WORK/err" || status=$?
  [ "$status" -eq "$want" ] || fail "marovane $*: exit status $status, not $want: $(cat "$WORK/err")"
  [ ! -e "$WORK/Sarn_sys.ini" ] || fail "marovane $*: records were written"
}
for args in "--help" "-h" "--version"; do
  # shellcheck disable=SC2086
  run 0 $args
  [ -s "$WORK/out" ] || fail "marovane $args printed nothing"
  [ ! -s "$WORK/err" ] || fail "marovane $args wrote to stderr: $(cat "$WORK/err")"
  lines=$(wc -l <"$WORK/out")
  [ "$lines" -le 24 ] || fail "marovane $args printed $lines lines, more than a screen"
  echo "marovane $args: status 0, $lines lines, first: $(head -n1 "$WORK/out")"
done
run 0 --help
grep -q -- "--scale N" "$WORK/out" || fail "--help does not name --scale"
run 0 --version
head -n1 "$WORK/out" | grep -qx "marovane [0-9][0-9.]*" ||
  fail "--version's first line is not 'marovane VERSION'"
for args in "--bogus" "--scale 0" "--scale 5" "--scale x" "--scale" "extra" "--version extra" \
            "--help --version" "--scale 2 --scale 3"; do
  # shellcheck disable=SC2086
  run 2 $args
  [ ! -s "$WORK/out" ] || fail "marovane $args wrote to stdout: $(cat "$WORK/out")"
  [ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "marovane $args: stderr is not one line: $(cat "$WORK/err")"
  grep -q "usage: marovane" "$WORK/err" || fail "marovane $args: no usage on stderr"
  echo "marovane $args: status 2: $(cat "$WORK/err")"
done
# A valid scale changes nothing before the display is looked for: still the no-display message.
run 1 --scale 2
grep -q "no display" "$WORK/err" || fail "marovane --scale 2 without a display: $(cat "$WORK/err")"
echo "marovane --scale 2: status 1: $(cat "$WORK/err")"
# Help that cannot be written is a failure, not a success.
status=0
(cd "$WORK" && env -i PATH=/usr/bin:/bin ./marovane --help >/dev/full 2>/dev/null) || status=$?
[ "$status" -ne 0 ] || fail "marovane --help >/dev/full ended with 0"
echo "marovane --help >/dev/full: status $status"
echo PASS
