#!/usr/bin/env bash
# Held arrow keys steer the cursor and the view follows; the close box writes the records; the
# next start reads them back (the speed typed in the first run survives a second run's close).
GAME=$1
source "$(dirname "$0")/lib.sh"
start_x
start_game
wid=$(find_window)
sleep 0.7
click() { click_at "$wid" "$@"; }  # button, skin x, skin y
close_and_wait() { click 1 $(skin_point close); wait_for_exit "the close box"; }
view() { screenshot "$wid" "$WORK/$1.png"; convert "$WORK/$1.png" -crop 643x559+4+4 +repage "$WORK/$1-view.png"; }

# The cursor starts 321 pixels from the view's left edge; the view follows once it is 443 away,
# so two seconds of the right arrow (about 36 ticks of 12 pixels) scroll the world.
view before
xdotool keydown Right; sleep 2; xdotool keyup Right; sleep 0.3
view after
cp "$WORK/after.png" "$ARTEFACTS/keys_after.png"
changed=$(compare -metric AE "$WORK/before-view.png" "$WORK/after-view.png" null: 2>&1 || true)
echo "view pixels changed by the right arrow: $changed"
[ "${changed%%.*}" -gt 100000 ] 2>/dev/null || fail "the view hardly changed ($changed pixels)"

# Type a speed of 33 into the speed editor, hide it, and close.
click 2 $(skin_point view)
click 1 $(skin_point spin_edit)
xdotool key BackSpace BackSpace 3 3; sleep 0.3
click 2 $(skin_point view)
close_and_wait
grep -q "^speed=33$" "$WORK/game/Sarn_sys.ini" || fail "the records do not hold speed=33"
echo "[notes]" >>"$WORK/game/Sarn_sys.ini"
echo "kept=yes" >>"$WORK/game/Sarn_sys.ini"

# A second run that changes nothing writes back what it read.
start_game
wid=$(find_window)
sleep 0.7
close_and_wait
sed 's/^/  /' "$WORK/game/Sarn_sys.ini"
grep -q "^speed=33$" "$WORK/game/Sarn_sys.ini" || fail "the second start did not read the speed back"
grep -q "^kept=yes$" "$WORK/game/Sarn_sys.ini" || fail "the rewrite lost a line of another section"
echo PASS
