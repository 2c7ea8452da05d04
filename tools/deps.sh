#!/usr/bin/env bash
# Installs, with apt-get, whatever the game needs to build and run ("play") or to be tested
# ("test"). Only packages that are missing are installed.
set -euo pipefail
build=(build-essential pkg-config cmake ninja-build libsdl2-dev libsdl2-mixer-dev libfluidsynth-dev
       libx11-dev libxext-dev
       libjpeg62-turbo-dev)
run=(timgm6mb-soundfont fluidsynth zenity xdg-utils)
test=(libgtest-dev libbenchmark-dev python3 clang libclang-rt-14-dev xvfb xauth xdotool
      x11-utils x11-apps imagemagick openbox lintian desktop-file-utils appstream man-db
      weston xwayland mutter kwin-wayland dbus-daemon)
case "${1:-play}" in
  play) want=("${build[@]}" "${run[@]}") ;;
  test) want=("${build[@]}" "${run[@]}" "${test[@]}") ;;
  *) echo "usage: $0 play|test" >&2; exit 2 ;;
esac
missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
