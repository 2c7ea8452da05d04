#!/usr/bin/env bash
# The Debian package of tools/package.sh: lintian finds no error or warning; it holds the
# expected files; dpkg installs it into a private root (its own instdir and admindir, so the
# machine's own packages are never touched), the menu's command starts the game there and it
# finds its music and its manual; dpkg removes it and nothing of it is left.
#   deb.sh SOURCE_DIR WORK_DIR
SOURCE=$1 OUT=$2
GAME=unused
source "$SOURCE/tests/e2e/lib.sh"
source "$SOURCE/tests/install/lib.sh"
for tool in dpkg-deb dpkg-shlibdeps lintian python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
mkdir -p "$OUT"
# A maintainer for this test's package only (a reserved example domain: it is never published).
MAROVANE_MAINTAINER="Marovane package test <package-test@example.org>" \
MAROVANE_JOBS=${MAROVANE_JOBS:-4} nice "$SOURCE/tools/package.sh" "$OUT/build" >"$OUT/package.log" 2>&1 ||
  fail "tools/package.sh: $(tail -n 20 "$OUT/package.log")"
deb=$(tail -n1 "$OUT/package.log")
[ -f "$deb" ] || fail "tools/package.sh made no package: $(tail -n 5 "$OUT/package.log")"
echo "package: $deb"

# lintian: infos are reported, errors and warnings fail.
lintian --display-info --fail-on error,warning "$deb" >"$OUT/lintian.log" 2>&1 ||
  fail "lintian: $(cat "$OUT/lintian.log")"
echo "lintian: $(grep -c '^[EWI]:' "$OUT/lintian.log" || true) remarks, no error or warning"
grep '^[EWI]:' "$OUT/lintian.log" | sed 's/^/  /' || true

arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
gamedir=usr/lib/$multiarch/marovane
expected=$(printf '%s\n' usr/games/marovane "$gamedir/marovane" "$gamedir/Lunko.mid" \
  "$gamedir/Lunko.ogg" "$gamedir/Lunko.ogg.LICENSE.txt" \
  "$gamedir/Manual.txt" "$gamedir/marovane.installed" usr/share/applications/marovane.desktop \
  usr/share/metainfo/io.github.marovane.Marovane.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/marovane.svg usr/share/man/man6/marovane.6.gz \
  usr/share/doc/marovane/copyright usr/share/doc/marovane/changelog.gz |
  cat - <(for s in 16 22 24 32 48 64 128 256; do
            echo "usr/share/icons/hicolor/${s}x$s/apps/marovane.png"; done) | sort)
found=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort)
[ "$found" = "$expected" ] || fail "the package's files differ: $(diff <(echo "$expected") <(echo "$found"))"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "architecture $(dpkg-deb -f "$deb" Architecture)"
echo "the package holds the $(wc -l <<<"$expected") expected files"

# A private dpkg: its own database and installation folder; no maintainer scripts run.
root=$WORK/root admin=$WORK/admin
mkdir -p "$root" "$admin/info" "$admin/updates" "$admin/triggers"
touch "$admin/status" "$admin/available"
pdpkg() {
  dpkg --admindir="$admin" --instdir="$root" --log="$WORK/dpkg.log" --force-not-root \
       --force-depends "$@"
}
# Only the libraries are missing from the private database: they are on this machine.
pdpkg -i "$deb" >"$WORK/dpkg-i.log" 2>&1 || fail "dpkg -i: $(cat "$WORK/dpkg-i.log")"
[ "$(dpkg-query --admindir="$admin" -W -f='${Status}' marovane)" = "install ok installed" ] ||
  fail "dpkg does not list marovane as installed"
for f in $expected; do [ -e "$root/$f" ] || [ -L "$root/$f" ] || fail "not installed: $f"; done
echo "dpkg -i: installed, $(dpkg-query --admindir="$admin" -L marovane | wc -l) paths"

# The menu's command: the desktop entry's Exec, looked up on a player's PATH (Debian's default
# has /usr/games).
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/marovane.desktop")
[ "$exec_line" = marovane ] || fail "the desktop entry runs '$exec_line'"
command=$(PATH="$root/usr/local/bin:$root/usr/bin:$root/bin:$root/usr/games" command -v "$exec_line") ||
  fail "'$exec_line' is not on the player's PATH in the installed root"
echo "the menu's command: $exec_line = $command"
start_x
PLAYER_PATH="$root/usr/games:/usr/bin:/bin" play_installed "$command" "$root/$gamedir"
"$command" --version | head -n1 | grep -qx "marovane $(dpkg-deb -f "$deb" Version)" ||
  fail "the game's --version is not the package's version $(dpkg-deb -f "$deb" Version)"
echo "--version: $("$command" --version | head -n1)"

# Removal: dpkg -r leaves no file, link or folder of the package.
pdpkg -r marovane >"$WORK/dpkg-r.log" 2>&1 || fail "dpkg -r: $(cat "$WORK/dpkg-r.log")"
! grep -qi "warning" "$WORK/dpkg-r.log" || fail "dpkg -r warned: $(cat "$WORK/dpkg-r.log")"
left=$(cd "$root" && find . -mindepth 1 | sort)
[ -z "$left" ] || fail "left after dpkg -r: $left"
status=$(dpkg-query --admindir="$admin" -W -f='${Status}' marovane 2>/dev/null || true)
[[ -z "$status" || "$status" == *" not-installed" ]] || fail "after dpkg -r marovane is '$status'"
echo "dpkg -r: removed, nothing left in the root (status '$status')"
echo PASS
