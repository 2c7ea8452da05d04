# Compositors for the window tests, nested in the test's Xvfb: weston (its X11 backend, drawn
# with pixman), GNOME's mutter and KDE's kwin. Source it after lib.sh. The Xvfb should be
# larger than the compositor's 1024 x 768 output: input for the compositor is sent to the Xvfb,
# and weston takes the pointer's place only as it enters its output window.
OUTPUT_W=1024
OUTPUT_H=768
COMPOSITOR=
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
  # The compositor's whole group (its helpers, its Xwayland), which may be gone already.
  if [ -n "$COMPOSITOR_PID" ]; then kill -- "-$COMPOSITOR_PID" 2>/dev/null || true; fi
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
  COMPOSITOR=weston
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

# Waits up to 10 s for a window of W x H to be drawn and sets DRAWN_X, DRAWN_Y to its place.
# Without BARE: on weston's plain desktop colour, in its output; the pointer, if weston draws
# one, is kept in the corner at (0, 0) (where it starts), and that corner does not count. With
# BARE (a picture of the whole root without the window): where the root differs from it by more
# than 1 % (a desktop's dithering).
find_drawn() {  # find_drawn W H [BARE]
  local geo= shot
  [ -z "${3:-}" ] && [ -n "${POINTER_MOVED:-}" ] && pointer_to 0 0
  for _ in $(seq 50); do
    if [ -n "${3:-}" ]; then
      shot=$WORK/now.png
      import -window root "$shot"
      geo=$(convert "$3" "$shot" -compose difference -composite -threshold 1% -trim \
            -format '%w %h %X %Y' info: 2>/dev/null | tr -d '+')
    else
      shot=$WORK/output.png
      shoot_output "$shot"
      geo=$(convert "$shot" -fill "rgb($DESKTOP_RGB)" -draw 'rectangle 0,0 31,31' \
            -trim -format '%w %h %X %Y' info: 2>/dev/null | tr -d '+')
    fi
    read -r dw dh DRAWN_X DRAWN_Y <<<"$geo"
    [ "$dw $dh" = "$1 $2" ] && return 0
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before its window was drawn"
    sleep 0.2
  done
  cp "$shot" "$ARTEFACTS/$COMPOSITOR-not-drawn.png"
  fail "no $1 x $2 window was drawn (drawn: $geo; see $COMPOSITOR-not-drawn.png)"
}

# The pointer to point (X, Y) of the compositor's output. weston takes the pointer's place only
# as it enters its output window, so for weston it comes from outside that.
pointer_to() {
  POINTER_MOVED=1
  if [ "$COMPOSITOR" = weston ]; then
    xdotool mousemove $((OUTPUT_W + 100)) $((OUTPUT_H + 100))
    sleep 0.2
  fi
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

# Starts GNOME's mutter or KDE's kwin nested in the Xvfb, with its Xwayland. The compositor
# runs in mount and network namespaces of its own, so that its Xwayland's sockets stay there
# (the lock files in /tmp still reserve their display numbers); the Xvfb's socket is bound in.
# XWAYLAND is its X display; in_ns runs a command there.
start_nested() {  # start_nested mutter|kwin
  need unshare util-linux
  need nsenter util-linux
  need dbus-run-session dbus-daemon
  need Xwayland xwayland
  COMPOSITOR=$1
  runtime_dir
  local cmd
  case $1 in
    mutter)
      need mutter mutter
      cmd=(env GSETTINGS_BACKEND=memory MUTTER_DEBUG_DUMMY_MODE_SPECS=${OUTPUT_W}x$OUTPUT_H
           mutter --nested --wayland --wayland-display=$SOCKET) ;;
    kwin)
      need kwin_wayland kwin-wayland
      # The installed binary carries a file capability a container may not grant; a copy has none.
      cp "$(command -v kwin_wayland)" "$WORK/kwin_wayland"
      cmd=("$WORK/kwin_wayland" --x11-display "$DISPLAY" --width $OUTPUT_W --height $OUTPUT_H
           --socket $SOCKET --xwayland --no-lockscreen --no-global-shortcuts --no-kactivities) ;;
  esac
  local n=${DISPLAY#:}
  n=${n%%.*}
  setsid unshare -m -n sh -c '
    set -e
    mount --make-rprivate /
    touch "$2/outer-x"
    mount --bind "/tmp/.X11-unix/X$1" "$2/outer-x"
    mount -t tmpfs tmpfs /tmp/.X11-unix
    chmod 1777 /tmp/.X11-unix
    touch "/tmp/.X11-unix/X$1"
    mount --bind "$2/outer-x" "/tmp/.X11-unix/X$1"
    shift 2
    exec dbus-run-session -- "$@"' sh "$n" "$XDG_RUNTIME_DIR" "${cmd[@]}" \
    >"$WORK/compositor.log" 2>&1 &
  COMPOSITOR_PID=$!
  wait_for_socket
  local x=
  for _ in $(seq 100); do
    x=$(nsenter -t "$COMPOSITOR_PID" -m ls /tmp/.X11-unix 2>/dev/null | sed -n 's/^X//p' |
        grep -vx "$n" | sort -n | head -n1 || true)
    [ -n "$x" ] && break
    sleep 0.1
  done
  [ -n "$x" ] || fail "$1's Xwayland did not start"
  XWAYLAND=":$x"
  XW_AUTH=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -n1 || true)
  # The display answers once Xwayland is up.
  for _ in $(seq 100); do
    in_ns xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "$1's Xwayland does not answer"
}

in_ns() {
  nsenter -t "$COMPOSITOR_PID" -m -n --wd="$PWD" env DISPLAY="$XWAYLAND" \
    ${XW_AUTH:+XAUTHORITY="$XW_AUTH"} "$@"
}

# Starts the game as an X11 client of the nested compositor's Xwayland.
start_xwayland_game() {
  mkdir -p "$WORK/game"
  cp "$GAME" "$WORK/game/marovane"
  (cd "$WORK/game" && exec nsenter -t "$COMPOSITOR_PID" -m -n --wd="$WORK/game" env \
     DISPLAY="$XWAYLAND" ${XW_AUTH:+XAUTHORITY="$XW_AUTH"} SDL_AUDIODRIVER=dummy "$@" \
     ./marovane >"$WORK/stdout" 2>"$WORK/stderr") &
  GAME_PID=$!
}

# The window's part of the root picture ROOT at (X, Y), checked: inside the outline exactly the
# picture EXPECTED holds there; outside it the desktop's colour, which a compositor's shadow
# along the window may darken (never to black). OUTLINE is the outline as a PBM picture.
check_window_pixels() {  # check_window_pixels ROOT X Y EXPECTED OUTLINE WHEN
  local d dark
  convert "$1" -crop 788x567+$2+$3 +repage "$WORK/window.png"
  cp "$WORK/window.png" "$ARTEFACTS/$COMPOSITOR-$6.png"
  convert -size 788x567 "xc:rgb($DESKTOP_RGB)" "$WORK/window.png" "$5" -composite \
    "$WORK/inside.png"
  d=$(differing "$WORK/inside.png" "$4")
  [ "$d" = 0 ] || fail "$6: $d pixels inside the outline differ from the simulator's picture"
  convert "$WORK/window.png" -size 788x567 "xc:rgb($DESKTOP_RGB)" "$5" -composite \
    "$WORK/outside.png"
  dark=$(convert "$WORK/outside.png" -format %c histogram:info:- |
         sed -n 's/^ *\([0-9]*\): *(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3 \4/p' |
         awk '!($2 == 0 && $4 == 0 && $3 >= 128) {n += $1} END {print n + 0}')
  [ "$dark" = 0 ] || fail "$6: $dark pixels outside the outline do not show the desktop"
}

# The simulator's picture inside the outline, the desktop's colour outside: EXPECTED.
expected_window() {  # expected_window SIM XSHAPE_CHECK
  sim_frame "$1" "$WORK/sim.png"
  "$2" --outline "$WORK/outline.pbm" || fail "cannot write the outline"
  convert -size 788x567 "xc:rgb($DESKTOP_RGB)" "$WORK/sim.png" "$WORK/outline.pbm" -composite \
    "$WORK/expected.png"
}

# The signs of a drag from (X, Y) towards the middle of a W x H screen, so that the window
# stays whole on it: sets SX, SY to 1 or -1.
toward_middle() {  # toward_middle X Y W H
  SX=1 SY=1
  [ "$1" -gt $((($3 - 788) / 2)) ] && SX=-1
  [ "$2" -gt $((($4 - 567) / 2)) ] && SY=-1
  return 0
}

# A drag with the left button from the pointer's place, by (40, 25) in three steps, each
# coordinate's sign flipped where SX or SY is -1.
drag_steps() {  # drag_steps SX SY
  xdotool mousedown 1
  sleep 0.3
  local dx dy step
  for step in "10 0" "10 5" "20 20"; do
    read -r dx dy <<<"$step"
    xdotool mousemove_relative -- $(($1 * dx)) $(($2 * dy))
    sleep 0.2
  done
  xdotool mouseup 1
  sleep 0.5
}
