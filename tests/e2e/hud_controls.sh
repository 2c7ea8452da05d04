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
# The editor's box, 65 x 21 at (680, 336), as a checksum of its pixels (not of the PNG file).
box() { screenshot "$wid" "$WORK/$1.png"; convert "$WORK/$1.png" -crop 65x21+680+336 +repage rgb:- | md5sum | cut -c1-32; }

before=$(box hidden)
click 2 300 300
# Shown, it leaves the keyboard with the game; a click into its field gives it the focus.
click 1 700 346
shown=$(box shown)
convert "$WORK/shown.png" -crop 65x21+680+336 +repage "$ARTEFACTS/hud_spin_edit.png"
[ "$before" != "$shown" ] || fail "the middle button showed no editor at (680, 336)"
xdotool key BackSpace BackSpace 2 0; sleep 0.3
click 2 300 300
after=$(box hidden-again)
[ "$before" = "$after" ] || fail "hiding the editor did not give the skin back"
click 1 774 13
wait_for_exit "the close box"
grep -q "^speed=20$" "$WORK/game/Sarn_sys.ini" || fail "the records do not hold speed=20"
sed 's/^/  /' "$WORK/game/Sarn_sys.ini"
echo PASS
