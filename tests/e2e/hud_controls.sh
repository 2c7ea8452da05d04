#!/usr/bin/env bash
# The speed editor and the close box through the real window: the middle button shows the
# editor over the skin, a click into it takes the keys, typed digits change the speed, the middle button hides it again and
# gives the skin back, and a click on the close box ends the game with the new speed saved.
GAME=$1
source "$(dirname "$0")/lib.sh"
start_x
start_game
wid=$(find_window)
sleep 0.7
click() { click_at "$wid" "$@"; }  # button, skin x, skin y
# The editor's box as a checksum of its pixels (not of the PNG file).
read -r el et ew eh < <(skin_box spin_edit)
box() { screenshot "$wid" "$WORK/$1.png"; convert "$WORK/$1.png" -crop ${ew}x${eh}+$el+$et +repage rgb:- | md5sum | cut -c1-32; }

before=$(box hidden)
click 2 $(skin_point view)
# Shown, it leaves the keyboard with the game; a click into its field gives it the focus.
click 1 $(skin_point spin_edit)
shown=$(box shown)
convert "$WORK/shown.png" -crop ${ew}x${eh}+$el+$et +repage "$ARTEFACTS/hud_spin_edit.png"
[ "$before" != "$shown" ] || fail "the middle button showed no editor at ($el, $et)"
xdotool key BackSpace BackSpace 2 0; sleep 0.3
click 2 $(skin_point view)
after=$(box hidden-again)
[ "$before" = "$after" ] || fail "hiding the editor did not give the skin back"
click 1 $(skin_point close)
wait_for_exit "the close box"
grep -q "^speed=20$" "$WORK/game/Sarn_sys.ini" || fail "the records do not hold speed=20"
sed 's/^/  /' "$WORK/game/Sarn_sys.ini"
echo PASS
