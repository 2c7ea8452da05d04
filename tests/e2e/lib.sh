# Shared steps of the window tests: a private X server, a copy of the game in a temp folder,
# and helpers to find its window (tools/lib: the same harness the Wine checks use). Source it
# with GAME set to the executable under test; MAROVANE_SIM names the simulator, whose
# --skin-layout gives the skin's places.
set -euo pipefail
tools_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib" && pwd)
source "$tools_lib/x.sh"
source "$tools_lib/window_test.sh"

for tool in Xvfb xdotool xwininfo xwd convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

ARTEFACTS=${ARTEFACTS:-$PWD/e2e-artefacts}
mkdir -p "$ARTEFACTS"
WORK=$(mktemp -d)
XVFB_PID=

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

# Starts Xvfb (SCREEN, default 1024x768x24) on a display number it picks itself.
start_x() {
  x_start "$WORK" "${SCREEN:-1024x768x24}" || fail "Xvfb did not start"
  XVFB_PID=$X_PID
}

# Copies the game into its own folder (its records land there) and starts it.
# Extra arguments are VAR=value settings for its environment.
start_game() {
  mkdir -p "$WORK/game"
  cp "$GAME" "$WORK/game/marovane"
  game_start "$WORK/game" "$WORK/stdout" "$WORK/stderr" SDL_AUDIODRIVER=dummy "$@"
}

# Waits for the game's visible window and prints its id.
find_window() {
  local wid
  wid=$(game_window 10) && { echo "$wid"; return 0; }
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before it showed its window"
  fail "no window appeared"
}

# Prints "X Y W H" of a window.
window_geometry() { x_geometry "$1"; }

# Saves the window's part of the screen as a PNG.
screenshot() { x_screenshot "$1" "$2"; }

# Prints "X Y" of the pointer on the screen.
pointer() { xdotool getmouselocation | sed 's/^x:\([0-9-]*\) y:\([0-9-]*\).*/\1 \2/'; }

# Prints the colour of pixel (x, y) of a PNG as "R,G,B".
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# Drags the window with the left button from the middle of the view (on no button of the
# skin) in relative steps that add up to (+25, +30), and fails unless the window moved by
# exactly that.
drag_by_pointer() {
  local out
  out=$(drag_window "$1" $(skin_point view) "10 0" "10 5" "20 20" "-15 10" "0 -5") ||
    fail "${out:-the drag}: the window did not move by the pointer's move"
  echo "$out"
}

# Clicks mouse button $2 at skin point ($3, $4) of window $1.
click_at() { click_window "$@"; }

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
