#!/usr/bin/env bash
# Builds the Debian package of the game with CPack: a release build installed under /usr
# with Debian's hardening flags, stripped, the command in /usr/games as Debian's policy wants
# for games. Installs what is missing first (tools/deps.sh package). Prints the package's path
# on the last line.
#   tools/package.sh [BUILD_DIR]       (default: build-package)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-package}
jobs=${MAROVANE_JOBS:-$(nproc)}
# The package's Maintainer: MAROVANE_MAINTAINER, or Debian's packager variables DEBFULLNAME and
# DEBEMAIL. There is no default: an invented address would name nobody. MAROVANE_HOMEPAGE, when
# set, becomes the Homepage field and the metainfo's homepage.
maintainer=${MAROVANE_MAINTAINER:-}
if [ -z "$maintainer" ] && [ -n "${DEBEMAIL:-}" ]; then
  maintainer="${DEBFULLNAME:-The Marovane developers} <$DEBEMAIL>"
fi
[ -n "$maintainer" ] || {
  echo "name the package's maintainer: MAROVANE_MAINTAINER='Name <address>' (or DEBFULLNAME, DEBEMAIL)" >&2
  exit 1
}
tools/deps.sh package
# The flags every Debian package is built with (dpkg-buildflags' defaults).
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DCMAKE_INSTALL_BINDIR=games -DBUILD_TESTING=OFF -DMAROVANE_BENCH=OFF \
      -DMAROVANE_MAINTAINER="$maintainer" -DMAROVANE_HOMEPAGE="${MAROVANE_HOMEPAGE:-}" \
      -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" \
      -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
      -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
ninja -C "$dir" -j "$jobs" marovane marovane_install_docs
rm -f "$dir"/marovane_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$(realpath "$dir")"/marovane_*.deb
