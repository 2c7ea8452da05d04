# The window-test harness: starts the real game through a launcher, finds its window, and
# checks what a player does with it (pressing skin controls, dragging, steering the view).
# The same checks serve the Linux executable and the Windows one under Wine; only LAUNCH
# differs:
#   LAUNCH=(./marovane)            the Linux game, from its folder
#   LAUNCH=(wine ./marovane.exe)   the Windows game under Wine
# Skin places come from the game's own layout, printed by the simulator named in
# MAROVANE_SIM (marovane-sim --skin-layout). Source it after tools/lib/x.sh; each function
# returns non-zero instead of ending the script.

LAUNCH=(./marovane)
GAME_PID=
SKIN_LAYOUT=

# Starts the game in DIR with its output in OUT and ERR; VAR=value arguments go into its
# environment, those after "--" to the game (OUT and ERR may be one file). Sets GAME_PID.
game_start() {  # game_start DIR OUT ERR [VAR=value...] [-- ARG...]
  local dir=$1 out=$2 err=$3 vars=()
  shift 3
  while (($#)) && [ "$1" != -- ]; do vars+=("$1"); shift; done
  (($#)) && shift
  if [ "$out" = "$err" ]; then
    (cd "$dir" && exec env ${vars[@]+"${vars[@]}"} "${LAUNCH[@]}" "$@" >"$out" 2>&1) &
  else
    (cd "$dir" && exec env ${vars[@]+"${vars[@]}"} "${LAUNCH[@]}" "$@" >"$out" 2>"$err") &
  fi
  GAME_PID=$!
}

# Prints the id of the game's window once it shows, waiting up to SECONDS (default 15);
# fails at once when the game ends first.
game_window() {  # game_window [SECONDS]
  x_wait_window '^Marovane$' "${1:-15}" "$GAME_PID"
}

# Ends the game started last and waits until its window is gone.
game_stop() {
  [ -n "$GAME_PID" ] || return 0
  kill "$GAME_PID" 2>/dev/null || true
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=
  x_wait_no_window '^Marovane$' 5 || true
}

# Prints "LEFT TOP W H" of the skin's box NAME (window, view, close, minimise, manual, next,
# prev, spin_edit, park), in window pixels at scale 1.
skin_box() {  # skin_box NAME
  if [ -z "$SKIN_LAYOUT" ]; then
    [ -x "${MAROVANE_SIM:-}" ] ||
      { echo "MAROVANE_SIM must name marovane-sim (for the skin's layout)" >&2; return 1; }
    SKIN_LAYOUT=$("$MAROVANE_SIM" --skin-layout) || return 1
  fi
  awk -v n="$1" '$1 == n {print $2, $3, $4, $5; found = 1} END {exit !found}' <<<"$SKIN_LAYOUT" ||
    { echo "the skin has no box named $1" >&2; return 1; }
}

# Prints "X Y" of the middle of box NAME at SCALE (default 1); for a point, the point.
skin_point() {  # skin_point NAME [SCALE]
  local l t w h s=${2:-1}
  read -r l t w h < <(skin_box "$1") || return 1
  echo "$(((l + w / 2) * s)) $(((t + h / 2) * s))"
}

# Clicks mouse BUTTON at window point (X, Y) of window WID.
click_window() {  # click_window WID BUTTON X Y
  local x y
  read -r x y _ _ < <(x_geometry "$1") || return 1
  xdotool mousemove $((x + $3)) $((y + $4)); sleep 0.1
  xdotool click "$2"; sleep 0.3
}

# Drags window WID with the left button from its point (PX, PY) through relative pointer moves
# (each "DX DY"; relative moves reach the pointer state the game polls) and succeeds when the
# window moved by exactly their sum. Prints where it went.
drag_window() {  # drag_window WID PX PY STEP...
  local wid=$1 px=$2 py=$3 x0 y0 x1 y1 dx=0 dy=0 step sx sy
  shift 3
  read -r x0 y0 _ _ < <(x_geometry "$wid") || return 1
  xdotool mousemove $((x0 + px)) $((y0 + py))
  sleep 0.2
  xdotool mousedown 1
  sleep 0.2
  for step in "$@"; do
    read -r sx sy <<<"$step"
    xdotool mousemove_relative -- "$sx" "$sy"
    dx=$((dx + sx)) dy=$((dy + sy))
    sleep 0.1
  done
  sleep 0.2
  xdotool mouseup 1
  sleep 0.4
  read -r x1 y1 _ _ < <(x_geometry "$wid") || return 1
  echo "dragged from ($x0, $y0) to ($x1, $y1), the pointer moved by ($dx, $dy)"
  [ "$((x1 - x0)) $((y1 - y0))" = "$dx $dy" ]
}

# Holds Left, then Up, for 0.6 s each over window WID at SCALE and prints how many pixels of
# the view changed; succeeds when more than MIN did.
arrows_move_view() {  # arrows_move_view WID SCALE MIN WORK
  local wid=$1 s=$2 l t w h n
  read -r l t w h < <(skin_box view) || return 1
  local crop="$((w * s))x$((h * s))+$((l * s))+$((t * s))"
  xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid" 2>/dev/null || true
  sleep 0.3
  x_screenshot "$wid" "$4/view-before.png" "$crop" || return 1
  xdotool keydown Left; sleep 0.6; xdotool keyup Left
  xdotool keydown Up; sleep 0.6; xdotool keyup Up
  sleep 0.3
  x_screenshot "$wid" "$4/view-after.png" "$crop" || return 1
  n=$(x_pixels_differ "$4/view-before.png" "$4/view-after.png")
  echo "$n pixels of the view changed"
  [ "$n" -gt "$3" ] 2>/dev/null
}

# Milliseconds from the exec of PROGRAM, started in DIR through the exec_timed helper
# (tools/perf/exec_timed.cpp) with PREFIX before it (taskset, for one), to the first frame it
# presented (it notes it in MAROVANE_FIRST_FRAME_LOG); "nan" when none came within 5 s.
first_frame_ms() {  # first_frame_ms DIR PROGRAM EXEC_TIMED [PREFIX...]
  local dir=$1 prog=$2 timed=$3 log=$1/frame.log pid _
  shift 3
  rm -f "$log"
  (cd "$dir" && MAROVANE_FIRST_FRAME_LOG="$log" exec "$@" "$timed" "$log" "$prog" >/dev/null 2>&1) &
  pid=$!
  for _ in $(seq 500); do grep -q '^first-frame' "$log" 2>/dev/null && break; sleep 0.01; done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk '/^exec/ {e=$2} /^first-frame/ {f=$2} END {
    if (f == "") print "nan"; else printf "%.1f\n", (f - e) / 1e6 }' "$log" 2>/dev/null || echo nan
}
