#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test: the normal build, the
# sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer), the window tests under Xvfb,
# the resource checkers, a short soak, short fuzzing runs, and the Windows build under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh test
export SDL_AUDIODRIVER=dummy
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
ninja -C build -j "$jobs"
# Window tests race a loaded machine now and then: a failing test gets one more run.
ctest --test-dir build --output-on-failure -j "$jobs" --repeat until-pass:2

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMAROVANE_SANITIZE=ON \
      -DMAROVANE_BENCH=OFF
ninja -C build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE e2e

tools/run_fuzz.sh 20

# The native Windows build (32- and 64-bit), cross-built and tested under Wine.
tools/test_windows.sh

# The browser build: the suite compiled to wasm under node, and the page in headless Chromium.
tools/web.sh --test
