#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test: the normal build, the
# sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer), the window tests under Xvfb,
# the resource checkers, the install tests, a short soak, short fuzzing runs, the Windows build
# under Wine, and the browser build (its suite under node and its page in headless Chromium).
# MAROVANE_LONG=1 adds the long suite (label long: 500 starts of the game under X load, and
# 600 kill -9 trials of the records' saves).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh test
export SDL_AUDIODRIVER=dummy
# A UTF-8 locale for file names beyond ASCII (Wine maps them through it); C.UTF-8 is on every
# Debian, whatever the machine's own setting.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
jobs=$(nproc)
skip='long'
[ "${MAROVANE_LONG:-0}" = 1 ] && skip='^$'
retried=()

# Every test must bound its own run time: a hang would otherwise hold the machine.
check_timeouts() {  # check_timeouts BUILD-DIR
  ctest --test-dir "$1" --show-only=json-v1 | python3 -c '
import json, sys
tests = json.load(sys.stdin)["tests"]
bare = [t["name"] for t in tests
        if not any(p["name"] == "TIMEOUT" and p["value"] > 0 for p in t.get("properties", []))]
if bare:
    sys.exit("tests without a TIMEOUT: " + " ".join(bare))
print(f"{len(tests)} tests, each with a TIMEOUT")'
}

# Runs the tests with LABEL (ctest -L) in BUILD-DIR; a test that fails gets one more run, and
# every such retry is named here and in the summary at the end.
run_retrying() {  # run_retrying BUILD-DIR LABEL
  local dir=$1 label=$2 names
  if ctest --test-dir "$dir" --no-tests=error --output-on-failure -j "$jobs" -L "$label" -LE "$skip"
  then return 0; fi
  names=$(cut -d: -f2 "$dir/Testing/Temporary/LastTestsFailed.log" | tr '\n' ' ')
  echo "RETRY: failed on the first run, running once more: $names"
  retried+=("$names")
  ctest --test-dir "$dir" --no-tests=error --output-on-failure --rerun-failed
}

# Testing is switched on explicitly: a folder configured without tests must not pass empty.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
      -DMAROVANE_GAME=ON -DMAROVANE_BENCH=ON -DMAROVANE_SANITIZE=OFF
ninja -C build -j "$jobs"
check_timeouts build
ctest --test-dir build --no-tests=error --output-on-failure -j "$jobs" -LE "flaky-window|$skip"
# Window tests that still race a loaded machine now and then carry the label flaky-window
# (none does at present): they run on their own, with one more run for a failure.
if ctest --test-dir build -N -L flaky-window | grep -q 'Total Tests: [1-9]'; then
  run_retrying build flaky-window
fi

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON \
      -DMAROVANE_SANITIZE=ON -DMAROVANE_BENCH=OFF
ninja -C build-asan -j "$jobs"
check_timeouts build-asan
ctest --test-dir build-asan --no-tests=error --output-on-failure -j "$jobs" -LE "e2e|$skip"

tools/run_fuzz.sh 20

# The native Windows build (32- and 64-bit), cross-built and tested under Wine.
tools/test_windows.sh

# The browser build: the suite compiled to wasm under node, and the page in headless Chromium.
tools/web.sh --test

if ((${#retried[@]})); then
  echo "Passed, but these window tests needed a second run: ${retried[*]}"
else
  echo "Passed; no test needed a second run."
fi
