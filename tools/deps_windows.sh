#!/usr/bin/env bash
# Installs what the Windows build and its Wine tests need, all from Debian's own packages:
# the mingw-w64 cross compilers, Wine (32- and 64-bit), Xvfb and the X tools, and, cross-built
# from Debian's source packages, libjpeg-turbo and GoogleTest for each Windows target.
# Only what is missing is installed or built. Usage: tools/deps_windows.sh [i686] [x86_64]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
arches=("$@")
((${#arches[@]})) || arches=(i686)
prefix_root=${MAROVANE_MINGW_PREFIX:-/opt/marovane-mingw}

source tools/lib/apt.sh

# Wine's 32-bit half needs the i386 architecture (apt_install updates the package lists).
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi

want=(cmake ninja-build nasm dpkg-dev zip unzip libgtest-dev python3 libz-mingw-w64-dev
      build-essential libjpeg62-turbo-dev libx11-dev libxext-dev zlib1g-dev
      wine wine32:i386 wine64 libasound2:i386 libasound2
      xvfb xauth xdotool x11-utils x11-apps imagemagick)
for a in "${arches[@]}"; do
  case "$a" in
    i686) want+=(g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686) ;;
    x86_64) want+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
                   binutils-mingw-w64-x86-64) ;;
    *) echo "unknown target $a (i686 or x86_64)" >&2; exit 2 ;;
  esac
done
apt_install "${want[@]}"

# libjpeg-turbo's source comes from Debian's own source package, fetched from the archive the
# machine already uses through a private apt configuration (the system's stays as it is).
work=${MAROVANE_MINGW_WORK:-/var/cache/marovane-mingw}
mkdir -p "$work"

for a in "${arches[@]}"; do
  prefix="$prefix_root/$a-w64-mingw32"
  toolchain="$root/cmake/mingw-$a.cmake"
  if [ ! -f "$prefix/lib/libjpeg.a" ]; then
    src=$(apt_source libjpeg-turbo 'libjpeg-turbo-[0-9]*' "$work")
    echo "Cross-building libjpeg-turbo ($a) from $src"
    rm -rf "$work/jpeg-$a"
    cmake -S "$src" -B "$work/jpeg-$a" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
          -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
          -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF \
          -DREQUIRE_SIMD=ON >/dev/null
    ninja -C "$work/jpeg-$a" install >/dev/null
  fi
  if [ ! -f "$prefix/lib/libgtest.a" ]; then
    echo "Cross-building GoogleTest ($a) from /usr/src/googletest"
    rm -rf "$work/gtest-$a"
    cmake -S /usr/src/googletest -B "$work/gtest-$a" -G Ninja \
          -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF \
          >/dev/null
    ninja -C "$work/gtest-$a" install >/dev/null
  fi
done
echo "Windows build dependencies ready under $prefix_root"
