#!/usr/bin/env bash
# The browser build. Installs whatever is missing (Debian's packages only), builds libjpeg-turbo,
# zlib and GoogleTest for WebAssembly from Debian's sources (once, cached in
# /var/cache/marovane-web), renders the tune to audio (once, cached), and builds the page into
# build-web/: index.html, marovane.js, marovane.wasm, the manual and the music.
#
#   tools/web.sh                 build build-web/
#   tools/web.sh --serve [PORT]  build, then serve it on 127.0.0.1 (default port 8788)
#   tools/web.sh --test          build, then run the wasm test suite under node and the page's
#                                tests in headless Chromium
#   tools/web.sh --measure       build, then print the download size, load time, tick cost and
#                                CPU share against the native build
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source tools/lib/apt.sh
mode=build
port=8788
case "${1:-}" in
  "") ;;
  --serve) mode=serve; port=${2:-$port} ;;
  --test) mode=test ;;
  --measure) mode=measure ;;
  *) echo "usage: $0 [--serve [PORT] | --test | --measure]" >&2; exit 2 ;;
esac

cache=${MAROVANE_WEB_CACHE:-/var/cache/marovane-web}
out=$root/build-web       # the page, ready to serve
tree=$root/build-web-cmake  # the CMake build tree behind it
jobs=$(($(nproc) < 8 ? $(nproc) : 8))
# Debian's emscripten needs Debian's node modules and Python (not whichever python3 is first).
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
# Programs built for wasm (configure checks, tests) run under node; emcmake's own choice of
# node flags is refused by this node.
emulator="-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch"

# --- packages ---
want=(emscripten nodejs cmake ninja-build dpkg-dev python3 libgtest-dev
      fluidsynth fluid-soundfont-gm opus-tools)
# The page's tests and measurements compare with the native simulator and benchmark.
[ "$mode" = build ] || [ "$mode" = serve ] || want+=(chromium build-essential libjpeg62-turbo-dev
      zlib1g-dev libbenchmark-dev)
apt_install "${want[@]}"
mkdir -p "$cache"

# libjpeg-turbo's and zlib's sources come from Debian's source packages, fetched through a
# private apt configuration derived from the system's (which stays as it is).
deps=$cache/wasm   # libjpeg and GoogleTest for wasm, installed here
if [ ! -f "$deps/lib/libjpeg.a" ]; then
  src=$(apt_source libjpeg-turbo 'libjpeg-turbo-[0-9]*' "$cache")
  echo "Building libjpeg-turbo for WebAssembly from $src"
  rm -rf "$cache/jpeg-build"
  nice emcmake cmake -S "$src" -B "$cache/jpeg-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$deps" -DWITH_SIMD=OFF -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
        -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF "$emulator" >"$cache/jpeg-build.log" 2>&1 \
    || { tail -n 30 "$cache/jpeg-build.log"; exit 1; }
  nice ninja -C "$cache/jpeg-build" -j "$jobs" install >>"$cache/jpeg-build.log" 2>&1 \
    || { tail -n 30 "$cache/jpeg-build.log"; exit 1; }
fi
if [ ! -f "$deps/lib/libz.a" ]; then
  src=$(apt_source zlib 'zlib-[0-9]*' "$cache")
  echo "Building zlib for WebAssembly from $src"
  # Its few C files directly: its CMake file renames the source's zconf.h.
  rm -rf "$cache/zlib-build"
  mkdir -p "$cache/zlib-build" "$deps/include" "$deps/lib"
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
           inftrees trees uncompr zutil; do
    nice emcc -O2 -DHAVE_UNISTD_H -c "$src/$c.c" -o "$cache/zlib-build/$c.o"
  done
  emar rcs "$deps/lib/libz.a" "$cache/zlib-build"/*.o
  cp "$src/zlib.h" "$src/zconf.h" "$deps/include/"
fi
testing() { [ "$mode" = test ] || [ "$mode" = measure ]; }
if testing && [ ! -f "$deps/lib/libgtest.a" ]; then
  echo "Building GoogleTest for WebAssembly from /usr/src/googletest"
  rm -rf "$cache/gtest-build"
  nice emcmake cmake -S /usr/src/googletest -B "$cache/gtest-build" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" -DBUILD_GMOCK=OFF \
        -Dgtest_disable_pthreads=ON "$emulator" >"$cache/gtest-build.log" 2>&1 \
    || { tail -n 30 "$cache/gtest-build.log"; exit 1; }
  nice ninja -C "$cache/gtest-build" -j "$jobs" install >>"$cache/gtest-build.log" 2>&1 \
    || { tail -n 30 "$cache/gtest-build.log"; exit 1; }
fi

# --- the tune, rendered once with FluidR3 (MIT licence) and compressed to Opus ---
midi=$root/assets/Lunko.mid
music=""
if [ -f "$midi" ]; then
  key=$(cat "$midi" tools/render_tune.sh | sha256sum | cut -c1-16)
  music=$cache/Lunko-$key.opus
  if [ ! -f "$music" ]; then
    echo "Rendering the tune with FluidR3_GM.sf2"
    nice tools/render_tune.sh "$midi" "$music" 48000
  fi
fi

# --- the game, tests and page ---
# Exceptions as the desktop has them; wasm's vector instructions (the canvas conversion) and
# its bulk memory copy (every picture copy), both in every browser of the last years and in
# Debian's node.
wasm_flags="-fexceptions -msimd128 -mbulk-memory"
nice emcmake cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_PREFIX_PATH="$deps" -DCMAKE_FIND_ROOT_PATH="$deps" \
      -DCMAKE_CXX_FLAGS="$wasm_flags" -DCMAKE_EXE_LINKER_FLAGS="$wasm_flags -sALLOW_MEMORY_GROWTH=1" \
      -DMAROVANE_BENCH=OFF -DMAROVANE_GAME=OFF -DBUILD_TESTING="$(testing && echo ON || echo OFF)" \
      "$emulator" >"$cache/configure.log" \
  || { cat "$cache/configure.log"; exit 1; }
targets=(marovane_web)
[ "$mode" = test ] && targets+=(all)
[ "$mode" = measure ] && targets+=(web_tick_timing)
nice ninja -C "$tree" -j "$jobs" "${targets[@]}"

rm -rf "$out"
mkdir -p "$out"
cp "$tree/shell/web/marovane.js" "$tree/shell/web/marovane.wasm" "$out/"
cp web/index.html web/*.js web/page.css "$out/"
cp assets/Manual.txt "$out/Manual.txt"
/usr/bin/python3 tools/png_to_ico.py "$out/favicon.ico" assets/icon/marovane-32.png assets/icon/marovane-48.png
if [ -n "$music" ]; then
  cp "$music" "$out/Lunko.opus"
  cp "$music.LICENSE.txt" "$out/Lunko.opus.LICENSE.txt"
  # The game looks for its tune as Lunko.mid: the page answers for the rendered file.
  sed -i 's|<meta name="marovane-files" content="Manual.txt">|<meta name="marovane-files" content="Manual.txt Lunko.mid">|' "$out/index.html"
  grep -q 'content="Manual.txt Lunko.mid"' "$out/index.html"
fi
# Installable: the manifest and the game's icons; then the service worker that keeps every
# file above for a visit without a network, named after their contents.
cp web/manifest.webmanifest "$out/"
cp assets/icon/marovane-48.png "$out/icon-48.png"
cp assets/icon/hicolor/marovane-128.png "$out/icon-128.png"
cp assets/icon/marovane.png "$out/icon-256.png"
cp assets/icon/marovane.svg "$out/icon.svg"
/usr/bin/python3 tools/web_cache.py "$out"
echo "Built $out ($(du -sh "$out" | cut -f1))"

# The native simulator (the desktop's first frame, records written by the desktop's code) and
# benchmark (the native figures), in a tree of their own.
native() {
  local tree=$root/build-web-native
  cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAROVANE_GAME=OFF \
        -DBUILD_TESTING=OFF -DMAROVANE_BENCH=ON >"$cache/native-configure.log" \
    || { cat "$cache/native-configure.log"; exit 1; }
  nice ninja -C "$tree" -j "$jobs" marovane-sim marovane_bench
}

case "$mode" in
  serve)
    echo "Serving on http://127.0.0.1:$port/ (Ctrl-C ends)"
    exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
    ;;
  test)
    # The unit and scenario suite, the simulator's runs and the web platform's own tests,
    # compiled to wasm, under node.
    ctest --test-dir "$tree" --output-on-failure --no-tests=error -j "$jobs"
    native
    # The page in headless Chromium.
    /usr/bin/python3 tests/web/page_test.py --page "$out" --sim "$root/build-web-native/tools/marovane-sim" \
      --shots "$tree/page-shots"
    ;;
  measure)
    native
    # The desktop game itself, as a player starts it: its first frame and its ticks compare
    # with the page's.
    "$root/tools/deps.sh" test
    game=$root/build-rel
    cmake -S . -B "$game" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
          >"$cache/game-configure.log" || { cat "$cache/game-configure.log"; exit 1; }
    nice ninja -C "$game" -j "$jobs" marovane
    g++ -O2 -o "$game/exec_timed" tools/perf/exec_timed.cpp
    exec /usr/bin/python3 tests/web/page_measure.py --page "$out" \
      --native-bench "$root/build-web-native/bench/marovane_bench" \
      --native-game "$game/marovane" --exec-timed "$game/exec_timed" \
      --wasm-tick "$tree/tests/web/web_tick_timing.js"
    ;;
esac
