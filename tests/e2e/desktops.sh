# Compositors for the window tests, nested in the test's Xvfb: weston (its X11 backend, drawn
# with pixman), GNOME's mutter and KDE's kwin. Source it after lib.sh. The Xvfb should be
# larger than the compositor's 1024 x 768 output: input for the compositor is sent to the Xvfb,
# and weston takes the pointer's place only as it enters its output window.
OUTPUT_W=1024
OUTPUT_H=768
COMPOSITOR_PID=
SOCKET=marovane-wl
# The desktop's own colour, where nothing else is drawn (weston is told to use it).
DESKTOP_RGB=0,255,0

need() {  # need PROGRAM PACKAGE
  command -v "$1" >/dev/null || { echo "SKIP: $1 is not installed (Debian package $2)"; exit 77; }
}

cleanup_compositor() {
  stop "$GAME_PID"
  GAME_PID=
  [ -n "$COMPOSITOR_PID" ] && kill -- "-$COMPOSITOR_PID" 2>/dev/null
  stop "$COMPOSITOR_PID"
  cleanup
}
trap cleanup_compositor EXIT

# A private runtime folder for the compositor's socket.
runtime_dir() {
  export XDG_RUNTIME_DIR="$WORK/runtime"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}

wait_for_socket() {
  for _ in $(seq 150); do
    [ -S "$XDG_RUNTIME_DIR/$SOCKET" ] && return 0
    kill -0 "$COMPOSITOR_PID" 2>/dev/null || break
    sleep 0.1
  done
  sed 's/^/  compositor: /' "$WORK/compositor.log" | tail -20
  fail "the compositor's socket did not appear"
}

# Starts weston on the Xvfb; extra arguments go to weston (--xwayland, --no-input). With
# --xwayland, XWAYLAND is the X display it serves.
start_weston() {
  need weston weston
  runtime_dir
  printf '[core]\nidle-time=0\n[shell]\nbackground-color=0xff00ff00\npanel-position=none\n' \
    >"$WORK/weston.ini"
  setsid weston --config="$WORK/weston.ini" --backend=x11-backend.so --use-pixman \
    --width=$OUTPUT_W --height=$OUTPUT_H --socket=$SOCKET --log="$WORK/compositor.log" "$@" \
    >/dev/null 2>&1 &
  COMPOSITOR_PID=$!
  wait_for_socket
  XWAYLAND=
  if [[ " $* " == *" --xwayland "* ]]; then
    local n=
    for _ in $(seq 50); do
      n=$(sed -n 's/.*xserver listening on display :\([0-9]*\).*/\1/p' "$WORK/compositor.log")
      [ -n "$n" ] && break
      sleep 0.1
    done
    [ -n "$n" ] || fail "weston's Xwayland did not start"
    XWAYLAND=":$n"
  fi
}

# Starts the game as a native Wayland client; extra arguments are VAR=value settings.
start_wayland_game() {
  mkdir -p "$WORK/game"
  cp "$GAME" "$WORK/game/marovane"
  (cd "$WORK/game" && exec env -u DISPLAY WAYLAND_DISPLAY=$SOCKET SDL_VIDEODRIVER=wayland \
     SDL_AUDIODRIVER=dummy "$@" ./marovane >"$WORK/stdout" 2>"$WORK/stderr") &
  GAME_PID=$!
}

# The compositor's output as a PNG.
shoot_output() {
  import -window root "$WORK/root.png"
  convert "$WORK/root.png" -crop ${OUTPUT_W}x${OUTPUT_H}+0+0 +repage "$1"
}

# Waits up to 10 s for a window of W x H to be drawn on weston's plain desktop colour and sets
# DRAWN_X, DRAWN_Y to its place. The pointer, if weston draws one, is kept in the corner at
# (0, 0) (where it starts), and that corner does not count.
find_drawn() {  # find_drawn W H
  local geo=
  [ -n "${POINTER_MOVED:-}" ] && pointer_to 0 0
  for _ in $(seq 50); do
    shoot_output "$WORK/output.png"
    geo=$(convert "$WORK/output.png" -fill "rgb($DESKTOP_RGB)" -draw 'rectangle 0,0 31,31' \
          -trim -format '%w %h %X %Y' info: 2>/dev/null | tr -d '+')
    read -r dw dh DRAWN_X DRAWN_Y <<<"$geo"
    [ "$dw $dh" = "$1 $2" ] && return 0
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before its window was drawn"
    sleep 0.2
  done
  cp "$WORK/output.png" "$ARTEFACTS/not-drawn.png"
  fail "no $1 x $2 window was drawn (drawn: $geo; see not-drawn.png)"
}

# The pointer to point (X, Y) of the compositor's output, from outside it: weston takes the
# pointer's place as it enters.
pointer_to() {
  POINTER_MOVED=1
  xdotool mousemove $((OUTPUT_W + 100)) $((OUTPUT_H + 100))
  sleep 0.2
  xdotool mousemove "$1" "$2"
  sleep 0.2
}

# The simulator's picture of the window after the first tick, for seed 7 at the slowest speed.
sim_frame() {  # sim_frame SIM PNG
  mkdir -p "$WORK/sim" "$WORK/sim-out"
  printf '[Sarn_sys.ini]\nspeed=65535\n' >"$WORK/sim/Sarn_sys.ini"
  "$1" --seed 7 --ticks 1 --dir "$WORK/sim" --out "$WORK/sim-out" --png-at 1 >/dev/null 2>&1 ||
    fail "the simulator cannot draw the frame"
  cp "$WORK/sim-out/window-1.png" "$2"
}

# The records file as the first tick sees it: the slowest speed and nothing else.
slow_records() {
  mkdir -p "$WORK/game"
  printf '[Sarn_sys.ini]\nspeed=65535\n' >"$WORK/game/Sarn_sys.ini"
}

# Fails unless the records were written again since slow_records.
records_saved() {  # records_saved WHEN
  grep -q '^total1=' "$WORK/game/Sarn_sys.ini" || fail "the records were not saved $1"
}

# How many pixels of two pictures differ.
differing() {
  local n
  n=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
  printf '%.0f' "$n" 2>/dev/null || echo "$n"
}
