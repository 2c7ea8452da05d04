# A private X server and the windows on it, for the scripts and the window tests. Source it;
# it sets no shell options, and each function returns non-zero instead of ending the script.

X_PID=

# Starts Xvfb on a display number it picks itself (no race between parallel runs), logs to
# WORK/xvfb.log, and exports DISPLAY. SCREEN is Xvfb's -screen value (default 1024x768x24).
x_start() {  # x_start WORK [SCREEN]
  local fdfile=$1/display
  rm -f "$fdfile"
  Xvfb -displayfd 3 -screen 0 "${2:-1024x768x24}" -nolisten tcp -br 3>"$fdfile" \
    >/dev/null 2>"$1/xvfb.log" &
  X_PID=$!
  local _
  for _ in $(seq 200); do
    [ -s "$fdfile" ] && break
    kill -0 "$X_PID" 2>/dev/null || break
    sleep 0.05
  done
  [ -s "$fdfile" ] || { echo "Xvfb did not start; see $1/xvfb.log" >&2; return 1; }
  export DISPLAY=":$(head -n1 "$fdfile")"
}

x_stop() {
  [ -n "$X_PID" ] || return 0
  kill "$X_PID" 2>/dev/null || true
  wait "$X_PID" 2>/dev/null || true
  X_PID=
}

# Prints the id of the first visible window whose name matches REGEX once there is one,
# trying for up to SECONDS (default 10). With PID, gives up as soon as that process ends.
x_wait_window() {  # x_wait_window REGEX [SECONDS] [PID]
  local w _
  for _ in $(seq $((${2:-10} * 10))); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    [ -z "${3:-}" ] || kill -0 "$3" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Waits up to SECONDS (default 5) until no visible window matches REGEX.
x_wait_no_window() {  # x_wait_no_window REGEX [SECONDS]
  local _
  for _ in $(seq $((${2:-5} * 10))); do
    [ -n "$(xdotool search --onlyvisible --name "$1" 2>/dev/null || true)" ] || return 0
    sleep 0.1
  done
  return 1
}

# Prints "X Y W H" of window WID: its place on the screen and its size.
x_geometry() {  # x_geometry WID
  xwininfo -id "$1" | awk '
    /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {if (w == "") exit 1; print x, y, w, h}'
}

# Saves the part of the screen under window WID as a PNG; with CROP ("WxH+X+Y", in the
# window's pixels) only that part of it.
x_screenshot() {  # x_screenshot WID FILE [CROP]
  local x y w h cw ch cx cy
  read -r x y w h < <(x_geometry "$1") || return 1
  if [ -n "${3:-}" ]; then
    IFS='x+' read -r cw ch cx cy <<<"$3"
    w=$cw h=$ch x=$((x + cx)) y=$((y + cy))
  fi
  xwd -root -silent | convert xwd:- -crop "${w}x${h}+${x}+${y}" +repage "$2"
}

# Prints how many pixels differ between two pictures of the same size.
x_pixels_differ() {  # x_pixels_differ A B
  local n
  n=$(compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1)
  printf '%.0f\n' "$n" 2>/dev/null || echo "?"
}
