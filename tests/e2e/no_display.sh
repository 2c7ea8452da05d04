#!/usr/bin/env bash
# Without a display the game says so in one line on stderr and ends with status 1.
set -euo pipefail
GAME=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cp "$GAME" "$WORK/marovane"
check() {  # case name, then the environment
  local name=$1 status=0
  shift
  (cd "$WORK" && env -i HOME="$WORK" PATH=/usr/bin:/bin ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} "$@" timeout 10 ./marovane) \
    >"$WORK/out" 2>"$WORK/err" || status=$?
  [ "$status" -eq 1 ] || fail "$name: exit status $status, not 1"
  [ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "$name: stderr is not one line: $(cat "$WORK/err")"
  grep -q "no display" "$WORK/err" || fail "$name: stderr does not say there is no display"
  [ ! -e "$WORK/Sarn_sys.ini" ] || fail "$name: records were written"
  echo "$name: $(cat "$WORK/err")"
}
check "no display named"
# A display number with no server behind it (the lock file shows which are taken).
n=90
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
check "display :$n unreachable" DISPLAY=":$n"
echo PASS
