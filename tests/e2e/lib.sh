# Shared steps of the window tests: a private X server, a copy of the game in a temp folder,
# and helpers to find its window. Source it with GAME set to the executable under test.
set -euo pipefail

for tool in Xvfb xdotool xwininfo xwd convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

ARTEFACTS=${ARTEFACTS:-$PWD/e2e-artefacts}
mkdir -p "$ARTEFACTS"
WORK=$(mktemp -d)
XVFB_PID=
GAME_PID=

# Ends what the test started, whatever their exit statuses.
stop() {
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
cleanup() {
  stop "$GAME_PID"
  stop "${WM_PID:-}"
  stop "$XVFB_PID"
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; [ -f "$WORK/stderr" ] && sed 's/^/  game: /' "$WORK/stderr"; exit 1; }

# Starts Xvfb on a display number it picks itself (no races between parallel tests).
start_x() {
  local fdfile="$WORK/display"
  Xvfb -displayfd 3 -screen 0 "${SCREEN:-1024x768x24}" -nolisten tcp -br 3>"$fdfile" \
    >/dev/null 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$fdfile" ] && break
    sleep 0.05
  done
  [ -s "$fdfile" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$fdfile")"
}

# Copies the game into its own folder (its records land there) and starts it.
# Extra arguments are VAR=value settings for its environment.
start_game() {
  mkdir -p "$WORK/game"
  cp "$GAME" "$WORK/game/marovane"
  (cd "$WORK/game" && exec env SDL_AUDIODRIVER=dummy "$@" ./marovane >"$WORK/stdout" 2>"$WORK/stderr") &
  GAME_PID=$!
}

# Waits for the game's visible window and prints its id.
find_window() {
  local wid=
  for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --name '^Marovane$' 2>/dev/null | head -n1 || true)
    [ -n "$wid" ] && break
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before it showed its window"
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window appeared"
  echo "$wid"
}

# Prints "X Y W H" of a window from xwininfo.
window_geometry() {
  xwininfo -id "$1" | awk '
    /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}

# Saves the window's part of the screen as a PNG.
screenshot() {
  local x y w h
  read -r x y w h < <(window_geometry "$1")
  xwd -root -silent | convert xwd:- -crop "${w}x${h}+${x}+${y}" +repage "$2"
}

# Prints the colour of pixel (x, y) of a PNG as "R,G,B".
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# Drags the window with the left button from client point (300, 300) in relative steps that
# add up to (+25, +30), and fails unless the window moved by exactly that.
drag_by_pointer() {
  local wid=$1 x0 y0 x1 y1
  read -r x0 y0 _ _ < <(window_geometry "$wid")
  # A press in the view, on no button of the skin.
  xdotool mousemove $((x0 + 300)) $((y0 + 300))
  sleep 0.2
  xdotool mousedown 1
  sleep 0.2
  # Relative moves: they reach the pointer state the game polls (see the platform notes).
  for step in "10 0" "10 5" "20 20" "-- -15 10" "-- 0 -5"; do
    xdotool mousemove_relative $step
    sleep 0.1
  done
  sleep 0.2
  xdotool mouseup 1
  sleep 0.3
  read -r x1 y1 _ _ < <(window_geometry "$wid")
  echo "dragged from ($x0, $y0) to ($x1, $y1)"
  [ "$((x1 - x0)) $((y1 - y0))" = "25 30" ] ||
    fail "the drag moved the window by ($((x1 - x0)), $((y1 - y0))), not (25, 30)"
}

# Clicks mouse button $2 at skin point ($3, $4) of window $1.
click_at() {
  local x y
  read -r x y _ _ < <(window_geometry "$1")
  xdotool mousemove $((x + $3)) $((y + $4)); sleep 0.1
  xdotool click "$2"; sleep 0.3
}

# Waits up to 5 s for the game to end (after $1, for the message) and checks its status is 0.
wait_for_exit() {
  for _ in $(seq 50); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$GAME_PID" 2>/dev/null && fail "still running 5 s after $1"
  local status=0
  wait "$GAME_PID" || status=$?
  GAME_PID=
  [ "$status" -eq 0 ] || fail "exit status $status after $1"
}
