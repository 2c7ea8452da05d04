#!/usr/bin/env bash
# Builds the Windows game with mingw-w64: marovane.exe and a zip with Lunko.mid and Manual.txt
# beside it, for 32-bit Windows (i686, the default) and/or 64-bit (x86_64).
#   tools/build_windows.sh [i686] [x86_64]
# Output: build-windows-ARCH/marovane.exe and build-windows-ARCH/marovane-win*.zip
# Installs what is missing first (tools/deps_windows.sh). Set MAROVANE_WIN_TESTS=OFF to skip
# building the test programs.
set -euo pipefail
cd "$(dirname "$0")/.."
arches=("$@")
((${#arches[@]})) || arches=(i686)
tools/deps_windows.sh "${arches[@]}"
for a in "${arches[@]}"; do
  dir=build-windows-$a
  cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-$a.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DMAROVANE_GAME=OFF -DMAROVANE_BENCH=OFF \
        -DBUILD_TESTING="${MAROVANE_WIN_TESTS:-ON}" >/dev/null
  ninja -C "$dir"
  echo "Built $dir/marovane.exe and $(ls "$dir"/marovane-win*.zip)"
done
