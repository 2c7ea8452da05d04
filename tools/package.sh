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
tools/deps.sh package
# The flags every Debian package is built with (dpkg-buildflags' defaults).
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DCMAKE_INSTALL_BINDIR=games -DBUILD_TESTING=OFF -DMAROVANE_BENCH=OFF \
      -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" \
      -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
      -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
ninja -C "$dir" -j "$jobs" marovane marovane_install_docs
rm -f "$dir"/marovane_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$(realpath "$dir")"/marovane_*.deb
