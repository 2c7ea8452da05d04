#!/usr/bin/env bash
# Installs, with apt-get, whatever the game needs to build and run ("play"), to be tested
# ("test"), or to be packed as a Debian package ("package"). Only packages that are missing
# are installed.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib/apt.sh
build=(build-essential pkg-config cmake ninja-build libsdl2-dev libsdl2-mixer-dev libfluidsynth-dev
       libx11-dev libxext-dev zlib1g-dev
       libjpeg62-turbo-dev
       fluidsynth fluid-soundfont-gm vorbis-tools)  # the tune's loop, rendered at build time
run=(timgm6mb-soundfont fluidsynth zenity xdg-utils)
# dpkg-buildflags and dpkg-shlibdeps, and file for CPack's look at the executable.
package=(dpkg-dev file)
test=(libgtest-dev libbenchmark-dev python3 clang libclang-rt-14-dev xvfb xauth xdotool
      x11-utils x11-apps imagemagick openbox lintian desktop-file-utils appstream man-db
      weston xwayland mutter kwin-wayland dbus-daemon xcompmgr)
case "${1:-play}" in
  play) want=("${build[@]}" "${run[@]}") ;;
  package) want=("${build[@]}" "${package[@]}") ;;
  test) want=("${build[@]}" "${run[@]}" "${package[@]}" "${test[@]}") ;;
  *) echo "usage: $0 play|package|test" >&2; exit 2 ;;
esac
apt_install "${want[@]}"
