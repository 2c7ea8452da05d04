#!/usr/bin/env bash
# The records of the real game when their places fail: a folder at the records path, a full
# disk, a link into a read-only file system, no place at all (the close then ends at once on
# a signal and shows a wrapped message otherwise), and a display that goes away.
GAME=$1
source "$(dirname "$0")/lib.sh"
start_x
XDG=$WORK/xdg
USERCOPY=$XDG/Marovane/Sarn_sys.ini
MOUNTS=()
umount_all() { for m in "${MOUNTS[@]}"; do umount -l "$m" 2>/dev/null || true; done; }
trap 'umount_all; cleanup' EXIT

# The id and width of a shown window called Marovane other than the game's (788 wide).
message_box() {
  xwininfo -root -tree | awk '/"Marovane"/ && $0 !~ / 788x567\+/ {
    split($0, a, ")  "); split(a[2], g, "x"); print $1, g[1]; exit }'
}
# Waits for the message box, checks that it fits the screen, and clicks its OK button (at the
# middle of its bottom edge).
dismiss_box() {
  local id= w= x y ww hh
  for _ in $(seq 100); do
    read -r id w < <(message_box) || true
    [ -n "$id" ] && break
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended instead of showing a message"
    sleep 0.1
  done
  [ -n "$id" ] || fail "no message box ($1)"
  [ "$w" -le 1024 ] || fail "the message box is $w pixels wide, more than the screen ($1)"
  echo "$1: a message box $w pixels wide"
  read -r x y ww hh < <(window_geometry "$id")
  xdotool mousemove $((x + ww / 2)) $((y + hh - 22)); sleep 0.2
  xdotool click 1
  for _ in $(seq 50); do
    [ -z "$(message_box)" ] && return 0
    sleep 0.1
  done
  fail "the message box stayed ($1)"
}
# Types a speed of 33 into the speed editor of window $1 (shown by the middle button; a click
# into its field gives it the keys).
type_speed_33() {
  click_at "$1" 2 $(skin_point view)
  click_at "$1" 1 $(skin_point spin_edit)
  xdotool key BackSpace BackSpace 3 3; sleep 0.3
  click_at "$1" 2 $(skin_point view)
}
# Starts the game from folder $1 with the user's data folder under $XDG.
RUNAS=()  # a command that runs the game as another user
start_in() {
  (cd "$1" && exec "${RUNAS[@]}" env SDL_AUDIODRIVER=dummy XDG_DATA_HOME="${2:-$XDG}" ./marovane \
    >"$WORK/stdout" 2>"$WORK/stderr") &
  GAME_PID=$!
}
speed_of() { sed -n 's/^speed=//p' "$1" 2>/dev/null || true; }
# What is at a path: its kind, mode and content.
state_of() {
  ls -ld "$1" 2>/dev/null | cut -c1-10 || true
  if [ -f "$1" ]; then cat "$1"; fi
}

# Two runs over a folder whose records file cannot be used beside the executable: the first
# types a speed of 33 and is ended by SIGTERM; the second changes nothing. The user's copy
# holds 33 after both (the second start read it back), and $2 (the old file) is unchanged.
two_runs() {  # case name, game folder, the old file or folder, [a message box first]
  local name=$1 dir=$2 exepath=$3 box=${4:-} before wid
  before=$(state_of "$exepath")
  rm -rf "$XDG"
  mkdir -p "$XDG"
  if [ ${#RUNAS[@]} -gt 0 ]; then chown nobody:nogroup "$XDG"; fi
  for run in 1 2; do
    start_in "$dir"
    if [ -n "$box" ]; then dismiss_box "$name, run $run"; fi
    wid=$(find_window) || fail "$wid"
    sleep 0.5
    if [ "$run" = 1 ]; then type_speed_33 "$wid"; fi
    kill -TERM "$GAME_PID"
    wait_for_exit "SIGTERM ($name, run $run)"
    [ "$(speed_of "$USERCOPY")" = 33 ] || fail "$name, run $run: the user's copy holds no speed 33"
  done
  [ "$before" = "$(state_of "$exepath")" ] ||
    fail "$name: the file beside the executable changed"
  echo "$name: the run went to the user's folder and was read back from there"
}

mkdir -p "$WORK/game"
cp "$GAME" "$WORK/game/marovane"

# A folder where the records file belongs: told at start-up, left alone, the run saved in the
# user's folder.
mkdir "$WORK/game/Sarn_sys.ini"
two_runs "a folder at the records path" "$WORK/game" "$WORK/game/Sarn_sys.ini" box
rmdir "$WORK/game/Sarn_sys.ini"

# A file the player may not read, in a folder the player may write (so a replace would work):
# told, left as it is. As root the game runs as nobody, for whom mode 000 means no reading.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  chmod 755 "$WORK"
  mkdir "$WORK/np"
  cp "$GAME" "$WORK/np/marovane"
  printf '[Sarn_sys.ini]\nspeed=40\n' >"$WORK/np/Sarn_sys.ini"
  chmod 000 "$WORK/np/Sarn_sys.ini"
  mkdir -p "$XDG"
  chown nobody:nogroup "$WORK/np" "$XDG"
  RUNAS=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
  two_runs "a file the player may not read" "$WORK/np" "$WORK/np/Sarn_sys.ini" box
  RUNAS=()
  [ "$(stat -c %U "$WORK/np/Sarn_sys.ini")" = root ] || fail "the unreadable file changed owner"
else
  echo "not root: the unreadable file's case is left to the unit tests"
fi

if mkdir -p "$WORK/full" "$WORK/ro" && mount -t tmpfs -o size=16m tmpfs "$WORK/full" 2>/dev/null; then
  MOUNTS+=("$WORK/full")
  # A full disk: the old file stays, stale; the next start must not read it.
  cp "$GAME" "$WORK/full/marovane"
  printf '[Sarn_sys.ini]\nspeed=40\n' >"$WORK/full/Sarn_sys.ini"
  dd if=/dev/zero of="$WORK/full/filler" bs=64k 2>/dev/null || true
  two_runs "a full disk" "$WORK/full" "$WORK/full/Sarn_sys.ini"

  # A link into a read-only file system.
  mount -t tmpfs -o size=1m tmpfs "$WORK/ro"
  MOUNTS+=("$WORK/ro")
  printf '[Sarn_sys.ini]\nspeed=40\n' >"$WORK/ro/Sarn_sys.ini"
  mount -o remount,ro "$WORK/ro"
  ln -s "$WORK/ro/Sarn_sys.ini" "$WORK/game/Sarn_sys.ini"
  two_runs "a link into a read-only file system" "$WORK/game" "$WORK/ro/Sarn_sys.ini"
  rm "$WORK/game/Sarn_sys.ini"

  # No place at all (a full disk and no user's folder): a signal's close ends at once with a
  # line on stderr; the close box shows a message that fits the screen.
  touch "$WORK/notafolder"
  start_in "$WORK/full" "$WORK/notafolder/xdg"
  find_window >/dev/null
  sleep 0.5
  kill -TERM "$GAME_PID"
  wait_for_exit "SIGTERM with nowhere to save"
  grep -q "could not be saved" "$WORK/stderr" || fail "no line on stderr about the lost records"
  echo "nowhere to save, SIGTERM: $(cat "$WORK/stderr")"
  start_in "$WORK/full" "$WORK/notafolder/xdg"
  wid=$(find_window) || fail "$wid"
  sleep 0.5
  click_at "$wid" 1 $(skin_point close)
  dismiss_box "nowhere to save, the close box"
  wait_for_exit "the close box with nowhere to save"
  umount_all
  MOUNTS=()
else
  echo "no tmpfs mounts here (not root?): the full-disk and read-only cases are left out"
fi

# The display goes away under a running game: the records are saved before it ends.
rm -rf "$XDG" "$WORK/game/Sarn_sys.ini"
start_in "$WORK/game"
wid=$(find_window) || fail "$wid"
sleep 0.5
type_speed_33 "$wid"
kill -9 "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
XVFB_PID=
for _ in $(seq 50); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$GAME_PID" 2>/dev/null && fail "still running 5 s after the display went away"
status=0
wait "$GAME_PID" || status=$?
GAME_PID=
[ "$status" -eq 1 ] || fail "exit status $status after the display went away, not 1"
[ "$(speed_of "$WORK/game/Sarn_sys.ini")" = 33 ] || fail "the records were not saved when the display went away"
echo "display lost: saved, then ended with status 1: $(cat "$WORK/stderr")"
echo PASS
