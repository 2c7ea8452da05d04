#!/usr/bin/env bash
# Builds the Windows game and tests it under Wine (a private prefix, a private Xvfb):
#  1. the game's unit and scenario suite, cross-built, with the same results as on Linux;
#  2. the Win32 backend's own tests (region, pushed pixels, events, wait, keys, focus, files);
#  3. a clip played through sndPlaySound, captured from Wine's ALSA output into a file (a
#     private ALSA configuration: the machine's own, PulseAudio's or PipeWire's included, is
#     never read), equal to the resource;
#  4. the save dialog (its overwrite question, cancelling) and the message box, answered with
#     xdotool;
#  5. a smoke test of the real marovane.exe from its zip: it waits between ticks, its X shape
#     is the outline, held arrow keys move the view, a drag moves the window, the title plate
#     opens the manual, the close box sounds z100 and writes Sarn_sys.ini beside it; its
#     options' exit statuses;
#  6. the same executable on the 3840 x 2160 screen at the scale it picks, 2: its size, its
#     doubled X shape, the arrows, an exact drag, the doubled close box, and a picture equal
#     to the scale-1 one with its pixels doubled.
# Music cannot be checked here: Wine has no MIDI synthesiser on this machine.
#   tools/test_windows.sh [i686] [x86_64]     (default: both; the smoke test runs on i686)
# Prints a summary; exits non-zero when anything failed.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source tools/lib/x.sh
source tools/lib/window_test.sh
arches=("$@")
((${#arches[@]})) || arches=(i686 x86_64)

# Wine maps file names through the locale: names beyond ASCII need a UTF-8 one, which a fresh
# machine may not set. C.UTF-8 is on every Debian.
export LANG=C.UTF-8 LC_ALL=C.UTF-8

tools/build_windows.sh "${arches[@]}" ||
  { echo "FAIL: the Windows build"; echo "Wine checks: 0 passed, 1 failed, 0 skipped"; exit 1; }

results=()
failed=0
report() {  # report PASS|FAIL|SKIP name [detail]
  results+=("$(printf '%-4s %s%s' "$1" "$2" "${3:+ ($3)}")")
  [ "$1" = FAIL ] && failed=1
  echo "$1: $2${3:+ ($3)}"
}

work=$root/build-windows-test
rm -rf "$work/run"
mkdir -p "$work/run"
export WINEPREFIX=$work/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEARCH

# --- a private X server and Wine prefix ---
cleanup() {
  game_stop
  wineserver -k 2>/dev/null
  x_stop
  wait 2>/dev/null
  return 0
}
trap cleanup EXIT
x_start "$work/run" 3840x2160x24 || { echo "FAIL: Xvfb did not start"; exit 1; }
# The game runs from its unpacked folder; the harness's skin places come from the simulator.
LAUNCH=(wine ./marovane.exe)
export MAROVANE_SIM=$work/linux/tools/marovane-sim
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the Wine prefix $WINEPREFIX"
  timeout 300 wineboot -i >/dev/null 2>&1 || true  # what follows fails if the prefix is unusable
fi
# Windows opens .txt files with Notepad; Wine's fresh prefix lacks that one association.
timeout 60 wine reg query 'HKCR\.txt' >/dev/null 2>&1 ||
  timeout 60 wine reg add 'HKCR\.txt' /ve /d txtfile /f >/dev/null 2>&1


# Wine's sound goes to a file: a complete ALSA configuration of its own (ALSA_CONFIG_PATH)
# whose default device is a file plugin over the null device. No other file is read, so the
# machine's configuration (a PulseAudio or PipeWire hook built for one architecture only, a
# user's .asoundrc) cannot change where the sound goes, for the 32-bit Wine and the 64-bit one.
sound_config() {  # sound_config CONFIG FILE: writes CONFIG, which sends all sound to FILE
  cat >"$1" <<EOF
pcm.null { type null }
pcm.!default {
  type file
  slave.pcm "null"
  file "$2"
  format "raw"
}
EOF
}

# --- 1. the unit suite: the same tests with the same outcomes as on Linux ---
linux_ref=$root/build-windows-test/linux
cmake -S . -B "$linux_ref" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAROVANE_GAME=OFF \
      -DMAROVANE_BENCH=OFF >/dev/null && ninja -C "$linux_ref" marovane_tests marovane-sim >/dev/null
"$linux_ref/tests/marovane_tests" --gtest_output="xml:$work/run/linux.xml" >"$work/run/linux.log" 2>&1
outcomes() {  # outcomes XML: "Suite.Test outcome" per line, sorted
  python3 - "$1" <<'EOF'
import sys, xml.etree.ElementTree as ET
rows = []
for case in ET.parse(sys.argv[1]).getroot().iter("testcase"):
    if case.find("failure") is not None:
        outcome = "failed"
    elif case.get("result") == "skipped" or case.find("skipped") is not None:
        outcome = "skipped"
    else:
        outcome = "passed"
    rows.append(f'{case.get("classname")}.{case.get("name")} {outcome}')
print("\n".join(sorted(rows)))
EOF
}
outcomes "$work/run/linux.xml" >"$work/run/linux.txt"
# The comparison is only worth something with a reference that ran.
[ -s "$work/run/linux.txt" ] ||
  report FAIL "the Linux reference run of the unit suite" "no results; see $work/run/linux.log"
# Tests that cannot run on Windows skip there, each for a reason it prints; no other may differ.
windows_only_skips=(
  HostFiles.ALinkedFileIsReplacedWhereTheLinkPoints  # no symlinks in mingw's std::filesystem
  HostFiles.AReplacedFileKeepsItsOwner  # ReplaceFileW keeps the owner and rights itself
  HostFiles.TheNewFileIsFlushedBeforeItsRenameAndTheFolderAfter  # seen through the POSIX calls
  HudRecords.ALinkIsWrittenThroughOnlyToARecordsFileOfThePlayersOwn  # no symlinks (as above)
  HudRecords.ALinkToAnotherUsersFileLeavesItAlone  # no owners to give
)
for t in "${windows_only_skips[@]}"; do
  sed -i "s/^$t passed\$/$t skipped/" "$work/run/linux.txt"
done
for a in "${arches[@]}"; do
  exe=$root/build-windows-$a/tests/marovane_tests.exe
  # A Windows path for the report: gtest takes "/work/..." as relative there.
  timeout 600 wine "$exe" --gtest_output="xml:$(winepath -w "$work/run/win-$a.xml")" \
    >"$work/run/win-$a.log" 2>&1
  if [ ! -s "$work/run/win-$a.xml" ]; then
    report FAIL "unit suite under Wine ($a)" "no results; see $work/run/win-$a.log"
    continue
  fi
  outcomes "$work/run/win-$a.xml" >"$work/run/win-$a.txt"
  counts=$(awk '{n[$2]++} END {printf "%d passed, %d skipped, %d failed", n["passed"], n["skipped"], n["failed"]}' "$work/run/win-$a.txt")
  if ! diff -u "$work/run/linux.txt" "$work/run/win-$a.txt" >"$work/run/diff-$a.txt"; then
    report FAIL "unit suite under Wine ($a) matches Linux" "$counts; differences in $work/run/diff-$a.txt"
  elif grep -q ' failed$' "$work/run/win-$a.txt"; then
    report FAIL "unit suite under Wine ($a)" "$counts, as on Linux"
  else
    report PASS "unit suite under Wine ($a), same outcomes as Linux" "$counts"
  fi
done

# --- 2. the backend's own tests ---
for a in "${arches[@]}"; do
  if timeout 300 wine "$root/build-windows-$a/tests/win32/marovane_win32_tests.exe" \
       >"$work/run/backend-$a.log" 2>&1 &&
     grep -q '^\[  PASSED  \] [1-9][0-9]* test' "$work/run/backend-$a.log"; then
    report PASS "Win32 backend tests ($a)" "$(grep -o '[0-9]* tests\? from [0-9]* test suites\? ran' "$work/run/backend-$a.log")"
  else
    report FAIL "Win32 backend tests ($a)" "see $work/run/backend-$a.log"
  fi
done

# Whether WAV resource NAME's samples appear, whole or (with MIN_MS) at least the first MIN_MS
# milliseconds of them, in the raw capture FILE.
clip_in_capture() {  # clip_in_capture NAME FILE [MIN_MS]
  python3 - "$root/assets/res" "$1" "$2" "${3:-0}" <<'EOF'
import glob, os, sys, wave
res, name, capture, min_ms = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
path = [p for p in glob.glob(os.path.join(res, "*")) if os.path.basename(p).lower() == name.lower() + ".wav"][0]
w = wave.open(path)
pcm = w.readframes(w.getnframes())
got = open(capture, "rb").read() if os.path.exists(capture) else b""
need = len(pcm) if min_ms == 0 else min(len(pcm), w.getframerate() * w.getsampwidth() * min_ms // 1000)
print(f"capture {len(got)} bytes, clip {len(pcm)} bytes, looking for the first {need}")
sys.exit(0 if need and pcm[:need] in got else 1)
EOF
}

# --- 3. a clip through sndPlaySound, captured ---
if ls "$root"/assets/res/[Zz]100.wav >/dev/null 2>&1; then
  sound_config "$work/run/clip-alsa.conf" "$work/run/clip.raw"
  ALSA_CONFIG_PATH=$work/run/clip-alsa.conf timeout 60 wine "$root/build-windows-i686/tests/win32/clip_probe.exe" z100 \
    >"$work/run/clip.log" 2>&1
  if clip_in_capture z100 "$work/run/clip.raw" >>"$work/run/clip.log"; then
    report PASS "clip z100 captured from Wine's ALSA output equals the resource"
  else
    report FAIL "clip z100 captured from Wine's ALSA output equals the resource" "$(tail -n1 "$work/run/clip.log")"
  fi
else
  report SKIP "clip capture" "no z100 clip in assets/res"
fi

# --- 4. the save dialog and the message box, answered with xdotool ---
press() {  # press WINDOW KEY
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool key --window "$1" "$2"
}
probe=$root/build-windows-i686/tests/win32/desktop_probe.exe
dialog_test() {
  local target wtarget dlg confirm
  target=$work/run/saved\ picture.bmp
  : >"$target"  # it exists: the dialog must ask before replacing it
  wtarget=$(winepath -w "$target")
  timeout 60 wine "$probe" save "$wtarget" >"$work/run/dialog.log" 2>&1 &
  local pid=$!
  if ! dlg=$(x_wait_window '^Save As$'); then
    report FAIL "save dialog opens" "no dialog window"; kill "$pid"; return
  fi
  press "$dlg" Return
  sleep 1
  confirm=$(xdotool search --onlyvisible --name '.' 2>/dev/null | while read -r w; do
    n=$(xdotool getwindowname "$w"); [ "$n" != "Save As" ] && [ "$n" != "Marovane probe" ] && echo "$w"
  done | head -n1)
  if [ -z "$confirm" ]; then
    report FAIL "save dialog asks before replacing an existing file" "no question appeared"
    kill "$pid"; return
  fi
  press "$confirm" Return
  wait "$pid"
  sed -i 's/\r$//' "$work/run/dialog.log"  # the C runtime writes CRLF
  if grep -qxF "answer: $wtarget" "$work/run/dialog.log" &&
     grep -q 'rounds while open: [1-9]' "$work/run/dialog.log"; then
    report PASS "save dialog: suggested name, asks before replacing, answers the path, loop runs meanwhile"
  else
    report FAIL "save dialog answers the chosen path" "$(tr '\n' ' ' <"$work/run/dialog.log")"
  fi
  # Cancelling answers nothing.
  timeout 60 wine "$probe" save "$wtarget" >"$work/run/dialog-cancel.log" 2>&1 &
  pid=$!
  if dlg=$(x_wait_window '^Save As$'); then press "$dlg" Escape; fi
  wait "$pid"
  sed -i 's/\r$//' "$work/run/dialog-cancel.log"
  if grep -qx 'answer: ' "$work/run/dialog-cancel.log"; then
    report PASS "save dialog: cancelling answers an empty path"
  else
    report FAIL "save dialog: cancelling answers an empty path" "$(tr '\n' ' ' <"$work/run/dialog-cancel.log")"
  fi
  # Quitting with the dialog open cancels it and ends.
  timeout 30 wine "$probe" abandon "$wtarget" >"$work/run/dialog-abandon.log" 2>&1
  if [ $? = 0 ] && grep -q 'quitting with the dialog open' "$work/run/dialog-abandon.log"; then
    report PASS "save dialog: quitting while it is open cancels it"
  else
    report FAIL "save dialog: quitting while it is open cancels it" "$(tr '\n' ' ' <"$work/run/dialog-abandon.log")"
  fi
  # The message box blocks until it is dismissed.
  timeout 60 wine "$probe" message "Resource base (BMP) not found" >"$work/run/message.log" 2>&1 &
  pid=$!
  if dlg=$(x_wait_window '^Marovane$'); then
    sleep 0.3
    kill -0 "$pid" 2>/dev/null && local waiting=1
    press "$dlg" Return
  fi
  wait "$pid"
  sed -i 's/\r$//' "$work/run/message.log"
  if [ "${waiting:-0}" = 1 ] && grep -qx dismissed "$work/run/message.log"; then
    report PASS "message box waits until dismissed"
  else
    report FAIL "message box waits until dismissed" "$(tr '\n' ' ' <"$work/run/message.log")"
  fi
  # A document that nothing can open (it does not exist) is told in a message box.
  timeout 60 wine "$probe" open "$(winepath -w "$work/run/no such manual.txt")" \
    >"$work/run/open-fail.log" 2>&1 &
  pid=$!
  if dlg=$(x_wait_window '^Marovane$'); then
    press "$dlg" Return
    wait "$pid"
    report PASS "a document that cannot be opened is told in a message box"
  else
    kill "$pid" 2>/dev/null
    report FAIL "a document that cannot be opened is told in a message box" "no message box"
  fi
}
dialog_test

# --- 5. the real marovane.exe ---
# After a press on the close box (WHAT): the game ends within 10 s, with Sarn_sys.ini written
# beside the executable in DIR.
closed_with_records() {  # closed_with_records WHAT DIR
  for _ in $(seq 100); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$GAME_PID" 2>/dev/null; then
    report FAIL "$1 ends the game" "still running"
  elif [ -f "$2/Sarn_sys.ini" ]; then
    report PASS "$1 ends the game and writes Sarn_sys.ini beside the executable"
  else
    report FAIL "$1 writes Sarn_sys.ini beside the executable" "$(ls "$2" | tr '\n' ' ')"
  fi
  game_stop
}
smoke() {
  local zip game shot_a shot_b wid x y w h
  zip=$(ls "$root"/build-windows-i686/marovane-win32.zip)
  game=$work/run/game
  rm -rf "$game" && mkdir -p "$game" && (cd "$game" && unzip -q "$zip")
  [ -f "$game/Marovane/marovane.exe" ] && [ -f "$game/Marovane/Lunko.mid" ] &&
    [ -f "$game/Marovane/Manual.txt" ] &&
    report PASS "zip holds marovane.exe with Lunko.mid and Manual.txt beside it" ||
    report FAIL "zip holds marovane.exe with Lunko.mid and Manual.txt beside it"
  [ -f "$game/Marovane/LICENSE.txt" ] && report PASS "zip holds LICENSE.txt" ||
    report FAIL "zip holds LICENSE.txt"
  # The options: the version on stdout with status 0, a mistake in one line of stderr with 2.
  local status=0 out
  out=$(cd "$game/Marovane" && wine ./marovane.exe --version 2>/dev/null) || status=$?
  [ "$status" -eq 0 ] && [[ "$(head -n1 <<<"$out")" == "marovane "[0-9]* ]] &&
    report PASS "marovane.exe --version" "$(head -n1 <<<"$out" | tr -d '\r')" ||
    report FAIL "marovane.exe --version" "status $status: $out"
  status=0
  out=$(cd "$game/Marovane" && wine ./marovane.exe --scale 9 2>&1 >/dev/null) || status=$?
  [ "$status" -eq 2 ] && [ "$(wc -l <<<"$out")" -eq 1 ] && [[ "$out" == *"usage: marovane"* ]] &&
    report PASS "marovane.exe --scale 9" "status 2" ||
    report FAIL "marovane.exe --scale 9" "status $status: $out"
  if [ ! -f "$root/assets/res/BASE.bmp" ] && [ ! -f "$root/assets/res/base.bmp" ]; then
    report SKIP "smoke test of marovane.exe" "the art is not in assets/res yet"
    return
  fi
  sound_config "$work/run/game-alsa.conf" "$work/run/game.raw"
  # At scale 1 (the screen would get 2); part 6 checks the scaled window.
  game_start "$game/Marovane" "$work/run/game.log" "$work/run/game.log" \
    ALSA_CONFIG_PATH="$work/run/game-alsa.conf" -- --scale 1
  if ! wid=$(game_window 15); then
    report FAIL "marovane.exe shows its window" "see $work/run/game.log"
    return
  fi
  sleep 1.5
  read -r x y w h < <(x_geometry "$wid")
  report PASS "marovane.exe shows its window" "${w}x${h} at $x,$y"

  # Between ticks the loop waits (MsgWaitForMultipleObjectsEx) instead of spinning on the clock.
  cpu_ticks() { awk '{print $14 + $15}' "/proc/$GAME_PID/stat"; }
  local c0 c1 pct
  c0=$(cpu_ticks); sleep 3; c1=$(cpu_ticks)
  pct=$(( (c1 - c0) * 100 / (3 * $(getconf CLK_TCK)) ))
  if [ "$pct" -lt 25 ]; then
    report PASS "the running game waits between ticks" "${pct}% of a core over 3 s"
  else
    report FAIL "the running game waits between ticks" "${pct}% of a core over 3 s"
  fi

  # The X shape, read back from the server, against the outline, pixel for pixel.
  local xshape=$work/xshape_check
  g++ -std=c++20 -O1 -I"$root" "$root/tests/e2e/xshape_check.cpp" "$root/hud/skin_layout.cpp" \
      -lX11 -lXext -o "$xshape" 2>"$work/run/xshape_build.log"
  if "$xshape" "$wid" >"$work/run/xshape.log" 2>&1; then
    report PASS "X shape equals the outline" "$(tail -n1 "$work/run/xshape.log")"
  else
    report FAIL "X shape equals the outline" "$(tail -n1 "$work/run/xshape.log")"
  fi

  # Held arrow keys (longer than 100 ms) move the view.
  local out
  if out=$(arrows_move_view "$wid" 1 500 "$work/run"); then
    report PASS "held arrow keys move the view" "$out"
  else
    report FAIL "held arrow keys move the view" "only $out"
  fi

  # A press on the view and a move drag the window by just the move.
  if out=$(drag_window "$wid" $(skin_point view) "5 4" "5 4" "5 4" "5 4" "5 4" "5 4" "5 4" "5 4"); then
    report PASS "dragging the skin moves the window by the pointer's move" "$out"
  else
    report FAIL "dragging the skin moves the window by the pointer's move" "$out"
  fi
  read -r x y _ _ < <(x_geometry "$wid")

  # The title plate opens the manual with the shell's "open" (Wine's notepad here).
  click_window "$wid" 1 $(skin_point manual)
  local manual
  if manual=$(x_wait_window 'Manual'); then
    report PASS "the title plate opens Manual.txt" "$(xdotool getwindowname "$manual")"
    press "$manual" alt+F4
  else
    report FAIL "the title plate opens Manual.txt" "no window showed it"
  fi
  sleep 0.5
  xdotool windowfocus --sync "$wid" 2>/dev/null || true

  # The close box: press (z100 sounds), hold, release: the records are written beside the exe.
  : >"$work/run/game.raw"  # the title plate's clip is gone: what follows is the close box's
  local cx cy
  read -r cx cy < <(skin_point close)
  xdotool mousemove $((x + cx)) $((y + cy)) mousedown 1
  sleep 0.5
  xdotool mouseup 1
  closed_with_records "the close box" "$game/Marovane"
  # The release closes the game, which cuts the clip: at least its first 200 ms must be there.
  if clip_in_capture z100 "$work/run/game.raw" 200 >"$work/run/game-clip.log"; then
    report PASS "the close box's press sounds z100 in the game (captured)"
  else
    report FAIL "the close box's press sounds z100 in the game (captured)" "$(tail -n1 "$work/run/game-clip.log")"
  fi
}
smoke

# --- 6. the real marovane.exe at scale 2 ---
# start_exe LOG [ARGS...]: starts marovane.exe from its folder, waits for its window (wid;
# empty when none showed). Not in a subshell: it sets GAME_PID and wid.
start_exe() {
  local log=$1
  shift
  game_start "$work/run/game/Marovane" "$log" "$log" -- "$@"
  wid=$(game_window 15) || wid=
}
scaled() {
  local dir=$work/run/game/Marovane wid x y w h out
  if [ ! -f "$dir/marovane.exe" ] || [ ! -x "$work/xshape_check" ]; then
    report SKIP "marovane.exe at scale 2" "no game or no shape checker from part 5"
    return
  fi
  rm -f "$dir/Sarn_sys.ini"
  start_exe "$work/run/scaled.log"
  [ -n "$wid" ] || { report FAIL "marovane.exe at scale 2 shows its window"; game_stop; return; }
  sleep 1.5
  read -r x y w h < <(x_geometry "$wid")
  if [ "$w $h" = "1576 1134" ]; then
    report PASS "on a 3840 x 2160 screen the window opens at scale 2" "${w}x${h} at $x,$y"
  else
    report FAIL "on a 3840 x 2160 screen the window opens at scale 2" "${w}x${h} at $x,$y"
  fi
  if "$work/xshape_check" "$wid" 2 >"$work/run/xshape2.log" 2>&1; then
    report PASS "X shape at scale 2 is the outline doubled" "$(tail -n1 "$work/run/xshape2.log")"
  else
    report FAIL "X shape at scale 2 is the outline doubled" "$(tail -n1 "$work/run/xshape2.log")"
  fi
  if out=$(arrows_move_view "$wid" 2 2000 "$work/run"); then
    report PASS "at scale 2 held arrow keys move the view" "$out"
  else
    report FAIL "at scale 2 held arrow keys move the view" "only $out"
  fi
  # Odd moves: the window follows the pointer to the screen pixel, not to the game pixel.
  if out=$(drag_window "$wid" $(skin_point view 2) "5 3" "5 3" "5 3" "5 3" "5 3" "5 3" "5 3"); then
    report PASS "at scale 2 a drag moves the window by the pointer's move" "$out"
  else
    report FAIL "at scale 2 a drag moves the window by the pointer's move" "$out"
  fi
  click_window "$wid" 1 $(skin_point close 2)
  closed_with_records "at scale 2 the doubled close box" "$dir"

  # The same start (seed, no tick after the first) at scales 1 and 2.
  local s1=$work/run/scale1.png s2=$work/run/scale2.png diff
  printf '[Sarn_sys.ini]\r\nspeed=65535\r\n' >"$dir/Sarn_sys.ini"
  export MAROVANE_SEED=7
  for n in 1 2; do
    start_exe "$work/run/scale$n.log" --scale "$n"
    [ -n "$wid" ] || { report FAIL "marovane.exe --scale $n shows its window"; game_stop; return; }
    sleep 2
    x_screenshot "$wid" "$work/run/scale$n.png"
    game_stop
  done
  unset MAROVANE_SEED
  [ "$(identify -format '%w %h' "$s2")" = "1576 1134" ] ||
    { report FAIL "the scale-2 picture is 1576 x 1134" "$(identify -format '%w %h' "$s2")"; return; }
  convert "$s1" -scale 200% "$work/run/scale1-doubled.png"
  diff=$(x_pixels_differ "$work/run/scale1-doubled.png" "$s2")
  if [ "$diff" = 0 ]; then
    report PASS "the scale-2 picture is the scale-1 one with its pixels doubled"
  else
    report FAIL "the scale-2 picture is the scale-1 one with its pixels doubled" "${diff:-?} pixels differ"
  fi
}
scaled

echo
echo "== Windows build under Wine: summary =="
printf '%s\n' "${results[@]}"
echo "Not checked here: MIDI music (no synthesiser under Wine on this machine)."
printf '%s\n' "${results[@]}" | awk '{n[$1]++} END {
  printf "Wine checks: %d passed, %d failed, %d skipped\n", n["PASS"], n["FAIL"], n["SKIP"]}'
exit "$failed"
