#!/usr/bin/env bash
# The save dialog and the document opener run their programs with argument vectors (no shell),
# read the dialog's answer without blocking, and fall back sensibly when no dialog exists.
set -euo pipefail
PROBE=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
mkdir -p "$WORK/bin" "$WORK/pics"
export SDL_AUDIODRIVER=dummy XDG_PICTURES_DIR="$WORK/pics" HOME="$WORK"
# A path a shell would mangle: spaces, quotes, a command substitution, a semicolon.
tricky="$WORK/a b/it's \$(touch $WORK/pwned);x.bmp"

# Stand-in dialog programs: they write their arguments one a line and answer like the real ones,
# and grumble on stderr as the real ones do on a bare desktop: that is not the game's to show.
NOISE="dconf-WARNING: failed to commit changes to dconf"
fake() {  # name, answer, exit status
  cat >"$WORK/bin/$1" <<SCRIPT
#!/bin/sh
for a in "\$@"; do printf '%s\n' "\$a"; done >"$WORK/$1.args"
printf '%s\n' "$NOISE" >&2
/bin/sleep 0.3
printf '%s\n' "$2"
exit $3
SCRIPT
  chmod +x "$WORK/bin/$1"
}
# Only the stand-ins are on PATH, so the real dialog programs are never found.
run() { PATH="$WORK/bin" "$PROBE" "$@"; }

fake zenity "$WORK/chosen" 0
out=$(run save "$tricky" 2>"$WORK/err")
[ "$out" = "closed:$WORK/chosen.bmp" ] || fail "zenity answer: got '$out'"
[ ! -s "$WORK/err" ] || fail "the dialog's stderr reached the game's: $(cat "$WORK/err")"
grep -qxF -- "--filename=$tricky" "$WORK/zenity.args" || fail "zenity did not get the path as one argument"
grep -qxF -- "--confirm-overwrite" "$WORK/zenity.args" || fail "zenity was not asked to confirm overwriting"
[ ! -e "$WORK/pwned" ] || fail "a shell ran the path"
echo "zenity: $out"

# A name typed without its extension gets ".bmp"; the dialog confirmed only the bare name, so
# an existing picture of the full name is not replaced: a free name is taken and told.
touch "$WORK/chosen.bmp"
out=$(run save "$tricky" 2>"$WORK/err")
[ "$out" = "closed:$WORK/chosen-2.bmp" ] || fail "zenity answer over an existing picture: got '$out'"
# SDL shows its message box through zenity when it finds one, so the stand-in may take it.
grep -qF "$WORK/chosen-2.bmp" "$WORK/err" "$WORK/zenity.args" ||
  fail "no message said where the picture goes"
rm "$WORK/chosen.bmp"
echo "zenity, existing picture: $out"

fake zenity "" 1
out=$(run save "$tricky")
[ "$out" = "closed:" ] || fail "a cancelled dialog answered '$out'"
echo "cancel: '$out'"

rm "$WORK/bin/zenity"
fake kdialog "$WORK/k.bmp" 0
out=$(run save "$tricky" 2>"$WORK/err")
[ "$out" = "closed:$WORK/k.bmp" ] || fail "kdialog answer: got '$out'"
[ ! -s "$WORK/err" ] || fail "the dialog's stderr reached the game's: $(cat "$WORK/err")"
grep -qxF -- "$tricky" "$WORK/kdialog.args" || fail "kdialog did not get the path as one argument"
echo "kdialog: $out"

rm "$WORK/bin/kdialog"
touch "$WORK/pics/Marovane.bmp"
out=$(run save "/somewhere/Marovane.bmp" 2>"$WORK/err")
[ "$out" = "closed:$WORK/pics/Marovane-2.bmp" ] || fail "no dialog program: got '$out'"
grep -qF "$WORK/pics/Marovane-2.bmp" "$WORK/err" || fail "no message said where the picture goes"
echo "no dialog: $out; $(cat "$WORK/err")"

cat >"$WORK/bin/xdg-open" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$@" >"$WORK/opened"
echo "/usr/bin/xdg-open: 882: x-terminal-emulator: not found" >&2
echo "opened in a new window"
SCRIPT
chmod +x "$WORK/bin/xdg-open"
# No display here: a message goes to stderr, where the test reads it.
manual="$WORK/a b/Manual 100%.txt"
run open "$manual" 2>"$WORK/err" || fail "the probe did not see the opener end"
want="file://$(printf '%s' "$WORK" | sed 's/ /%20/g')/a%20b/Manual%20100%25.txt"
[ "$(cat "$WORK/opened")" = "$want" ] || fail "xdg-open got '$(cat "$WORK/opened")', not '$want'"
[ ! -s "$WORK/err" ] || fail "an opener that succeeded was reported, or its output shown: $(cat "$WORK/err")"
echo "open: $(cat "$WORK/opened")"

# An opener that fails (xdg-open's status 3: no program for the file) and a missing opener:
# either way the player is told where the file is.
for case in failing missing; do
  rm -f "$WORK/bin/xdg-open"
  if [ "$case" = failing ]; then
    printf '#!/bin/sh\nexit 3\n' >"$WORK/bin/xdg-open"
    chmod +x "$WORK/bin/xdg-open"
  fi
  env -u DISPLAY -u WAYLAND_DISPLAY PATH="$WORK/bin" "$PROBE" open "$manual" 2>"$WORK/err" ||
    fail "$case opener: the probe did not see the opener end"
  grep -qF "$manual" "$WORK/err" || fail "$case opener: no message named the file: '$(cat "$WORK/err")'"
  echo "$case opener: $(tr '\n' ' ' <"$WORK/err")"
done
echo PASS
