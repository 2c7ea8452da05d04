#!/usr/bin/env bash
# `cmake --install` into a staging folder (DESTDIR): exactly the expected files, each listed
# in install_manifest.txt, the command a link to the stripped executable, valid desktop entry,
# metainfo and manual page, icons of the sizes their folders name; the installed game starts
# from the staged command and finds its music and its manual; removal by the manifest leaves
# nothing behind.
#   stage.sh BUILD_DIR PREFIX BINDIR LIBDIR DATADIR MANDIR DOCDIR
BUILD=$1 PREFIX=$2 BINDIR=$3 LIBDIR=$4 DATADIR=$5 MANDIR=$6 DOCDIR=$7
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/lib.sh"
for tool in desktop-file-validate appstreamcli man readelf python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
STAGE=$WORK/stage
DESTDIR=$STAGE cmake --install "$BUILD" >"$WORK/install.log" 2>&1 ||
  fail "cmake --install: $(cat "$WORK/install.log")"
root=$STAGE$PREFIX
gamedir=$LIBDIR/marovane

# Exactly these, all listed in the manifest.
expected=$(printf '%s\n' "$BINDIR/marovane" "$gamedir/marovane" "$gamedir/Lunko.mid" \
  "$gamedir/Manual.txt" "$gamedir/marovane.installed" "$DATADIR/applications/marovane.desktop" \
  "$DATADIR/metainfo/io.github.marovane.Marovane.metainfo.xml" \
  "$DATADIR/icons/hicolor/scalable/apps/marovane.svg" "$MANDIR/man6/marovane.6.gz" \
  "$DOCDIR/copyright" "$DOCDIR/changelog.gz" |
  cat - <(grep -qx 'MAROVANE_RENDERED_TUNE:BOOL=ON' "$BUILD/CMakeCache.txt" &&
            printf '%s\n' "$gamedir/Lunko.ogg" "$gamedir/Lunko.ogg.LICENSE.txt") |
  cat - <(for s in 16 22 24 32 48 64 128 256; do
            echo "$DATADIR/icons/hicolor/${s}x$s/apps/marovane.png"; done) | sort)
found=$(cd "$root" && find . ! -type d | sed 's|^\./||' | sort)
[ "$found" = "$expected" ] || fail "installed files differ: $(diff <(echo "$expected") <(echo "$found"))"
listed=$(sed "s|^$PREFIX/||" "$BUILD/install_manifest.txt" | sort)
[ "$listed" = "$expected" ] ||
  fail "install_manifest.txt differs: $(diff <(echo "$expected") <(echo "$listed"))"
echo "installed and listed: $(wc -l <<<"$expected") files"

# The command is a relative link to the executable, which carries no debug information.
[ -L "$root/$BINDIR/marovane" ] || fail "$BINDIR/marovane is not a link"
[ "$(readlink -f "$root/$BINDIR/marovane")" = "$(readlink -f "$root/$gamedir/marovane")" ] ||
  fail "$BINDIR/marovane points to $(readlink "$root/$BINDIR/marovane")"
[[ "$(readlink "$root/$BINDIR/marovane")" != /* ]] || fail "the command's link is absolute"
sections=$(readelf -S --wide "$root/$gamedir/marovane")
! grep -qE '\.debug_|\.symtab' <<<"$sections" || fail "the installed executable is not stripped"
echo "$BINDIR/marovane -> $(readlink "$root/$BINDIR/marovane"), stripped"

# Desktop entry, metainfo and manual page.
desktop-file-validate "$root/$DATADIR/applications/marovane.desktop" ||
  fail "desktop-file-validate"
appstreamcli validate --no-net "$root/$DATADIR/metainfo/io.github.marovane.Marovane.metainfo.xml" \
  >"$WORK/appstream.log" 2>&1 || fail "appstreamcli validate: $(cat "$WORK/appstream.log")"
release=$(grep -o '<release version="[^"]*"' "$root/$DATADIR/metainfo/"*.xml | head -n1 | cut -d'"' -f2)
version=$("$root/$BINDIR/marovane" --version | head -n1)
[ "marovane $release" = "$version" ] || fail "metainfo's newest release $release, the game's '$version'"
echo "desktop entry and metainfo valid; release $release is the game's version"
man_text=$(MANWIDTH=100 man --warnings -l "$root/$MANDIR/man6/marovane.6.gz" 2>"$WORK/man.err")
[ ! -s "$WORK/man.err" ] || fail "man warns: $(cat "$WORK/man.err")"
# Every installed path the page names exists.
paths=$(grep -o "$PREFIX/[^ ]*" <<<"$man_text" | sort -u)
[ -n "$paths" ] || fail "the manual page names no installed file"
for p in $paths; do [ -e "$STAGE$p" ] || fail "the manual page names $p, which is not installed"; done
echo "manual page: no warnings; names $(wc -w <<<"$paths") installed files"

# Icons: each PNG of the size its folder names.
for s in 16 22 24 32 48 64 128 256; do
  size=$(python3 -c 'import struct, sys; d = open(sys.argv[1], "rb").read(24)
print("%dx%d" % struct.unpack(">II", d[16:24]))' "$root/$DATADIR/icons/hicolor/${s}x$s/apps/marovane.png")
  [ "$size" = "${s}x$s" ] || fail "the ${s}x$s icon is $size"
done
echo "icons: the sizes their folders name"

# The installed game, started by its command.
start_x
PLAYER_PATH=/usr/bin:/bin play_installed "$root/$BINDIR/marovane" "$root/$gamedir"
# Run by root, who could write anywhere, the installed game still writes nothing into its
# installation (the marker beside it keeps the records in the data folder).
if [ "$(id -u)" -eq 0 ]; then
  rm -f "$WORK/home/opened"
  PLAYER=()
  PLAYER_PATH=/usr/bin:/bin play_installed "$root/$BINDIR/marovane" "$root/$gamedir"
  echo "run as root: nothing written into the installation"
fi

# Removal by the manifest (the usual `xargs rm < install_manifest.txt`, under DESTDIR here).
sed "s|^|$STAGE|" "$BUILD/install_manifest.txt" | xargs rm --
left=$(cd "$STAGE" && find . ! -type d)
[ -z "$left" ] || fail "left after removal by the manifest: $left"
echo "removal by the manifest leaves no file or link"
echo PASS
