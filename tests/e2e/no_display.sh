#!/usr/bin/env bash
# Without a display the game says so in one line on stderr and ends with status 1. When a
# display is named but cannot be opened, it tries again for about a second, then names what it
# tried with SDL's reason, and never claims that no display was named.
set -euo pipefail
GAME=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cp "$GAME" "$WORK/marovane"
check() {  # case name, expected stderr (a fixed string), then the environment
  local name=$1 want=$2 status=0 start elapsed
  shift 2
  start=$(date +%s%N)
  (cd "$WORK" && env -i HOME="$WORK" PATH=/usr/bin:/bin ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} "$@" timeout 10 ./marovane) \
    >"$WORK/out" 2>"$WORK/err" || status=$?
  elapsed=$((($(date +%s%N) - start) / 1000000))
  [ "$status" -eq 1 ] || fail "$name: exit status $status, not 1"
  [ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "$name: stderr is not one line: $(cat "$WORK/err")"
  grep -qF "$want" "$WORK/err" || fail "$name: stderr does not say '$want': $(cat "$WORK/err")"
  [ ! -e "$WORK/Sarn_sys.ini" ] || fail "$name: records were written"
  echo "$name: $(cat "$WORK/err") (${elapsed} ms)"
  ELAPSED=$elapsed
}
check "no display named" "no display found"
[ "$ELAPSED" -lt 2000 ] || fail "no display named: took $ELAPSED ms, nothing to wait for"
# A display number with no server behind it (the lock file shows which are taken).
n=90
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
check "display :$n unreachable" "marovane: cannot open the X display :$n (x11 not available)" \
  DISPLAY=":$n"
grep -q "no display" "$WORK/err" && fail "display :$n unreachable: says no display was named"
# Retried for about a second (8 tries, 150 ms apart), then given up within a bounded time.
[ "$ELAPSED" -ge 1000 ] || fail "display :$n unreachable: gave up after $ELAPSED ms, without retrying"
[ "$ELAPSED" -lt 6000 ] || fail "display :$n unreachable: took $ELAPSED ms to give up"
check "an unknown video driver" "marovane: cannot open the video driver nowhere (nowhere not available)" \
  SDL_VIDEODRIVER=nowhere
echo PASS
