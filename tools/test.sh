#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test: the normal build, the
# sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer), the window tests under Xvfb,
# the resource checkers, the install tests, a short soak, short fuzzing runs, the Windows build
# under Wine and the browser build (its suite under node and its page in headless Chromium).
# Every stage runs even when one before it failed; the last line counts the tests of all of
# them ("N passed, N failed"), and the status is non-zero when any failed.
# MAROVANE_LONG=1 adds the long suite (label long: 500 starts of the game under X load, and
# 600 kill -9 trials of the records' saves).
set -uo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh test || exit 1
export SDL_AUDIODRIVER=dummy
# A UTF-8 locale for file names beyond ASCII (Wine maps them through it); C.UTF-8 is on every
# Debian, whatever the machine's own setting.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
jobs=$(nproc)
skip='long'
[ "${MAROVANE_LONG:-0}" = 1 ] && skip='^$'
retried=()
logs=$PWD/build-logs
rm -rf "$logs"
mkdir -p "$logs"

# What the tests make outside the clone goes into one temporary folder (TMPDIR for every
# program that honours it, the caches and settings of the programs they start: the browser,
# the sound server's client, the window manager), removed at the end with
# any folder the run left empty in the home folder.
run_tmp=$(mktemp -d /tmp/marovane-test.XXXXXX)
# Open to every user as /tmp is: some tests run the game as another user (nobody).
chmod 1777 "$run_tmp"
export TMPDIR=$run_tmp XDG_CACHE_HOME=$run_tmp/cache XDG_CONFIG_HOME=$run_tmp/config
home_dirs() { find "$HOME" -xdev -mindepth 1 -maxdepth 4 -type d 2>/dev/null | LC_ALL=C sort; }
home_dirs >"$run_tmp/home-before"
finish() {
  # Deepest first, so that a folder emptied by the removal of its own goes too.
  home_dirs | LC_ALL=C comm -13 "$run_tmp/home-before" - | sort -r |
    while read -r d; do rmdir "$d" 2>/dev/null || true; done
  rm -rf --one-file-system "$run_tmp"
}
trap finish EXIT

# The counts of every stage, summed on the last line.
summary=()
all_passed=0 all_failed=0
count() {  # count STAGE PASSED FAILED
  summary+=("$(printf '%-58s %s passed, %s failed' "$1:" "$2" "$3")")
  all_passed=$((all_passed + $2)) all_failed=$((all_failed + $3))
}
# Runs COMMAND with its output shown and kept in LOG; its status is the command's.
logged() {  # logged LOG COMMAND...
  local log=$1
  shift
  "$@" 2>&1 | tee "$log"
  return "${PIPESTATUS[0]}"
}
# The counts of ctest's closing lines in LOG ("N% tests passed, F tests failed out of T"):
# "PASSED FAILED", or nothing when ctest ran no test.
ctest_counts() {  # ctest_counts LOG
  awk '/tests passed, [0-9]+ tests? failed out of/ {f += $4; t += $NF; n++}
       END {if (n) print t - f, f}' "$1"
}
# A build step: it counts as one failure when it fails (its tests are then not run).
built() {  # built STAGE COMMAND...
  local stage=$1
  shift
  "$@" && return 0
  echo "FAIL: $stage did not build"
  count "$stage (build)" 0 1
  return 1
}
# A ctest run, counted; a run that reports no count (it could not start) is one failure.
ctest_stage() {  # ctest_stage STAGE BUILD-DIR CTEST-ARGS...
  local stage=$1 dir=$2 log=$logs/$1.log c
  shift 2
  logged "$log" ctest --test-dir "$dir" --no-tests=error --output-on-failure "$@"
  c=$(ctest_counts "$log")
  if [ -n "$c" ]; then count "$stage" $c; else count "$stage (ctest did not run)" 0 1; fi
}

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
  local dir=$1 label=$2 names log=$logs/retrying-$2.log c
  if logged "$log" ctest --test-dir "$dir" --no-tests=error --output-on-failure -j "$jobs" \
       -L "$label" -LE "$skip"; then
    count "$dir $label" $(ctest_counts "$log")
    return 0
  fi
  names=$(cut -d: -f2 "$dir/Testing/Temporary/LastTestsFailed.log" | tr '\n' ' ')
  echo "RETRY: failed on the first run, running once more: $names"
  retried+=("$names")
  ctest_stage "$dir $label (second run of the failed)" "$dir" --rerun-failed
  # The first run's passes count too.
  c=$(ctest_counts "$log")
  [ -z "$c" ] || count "$dir $label (first run, passed)" "${c%% *}" 0
}

# Testing is switched on explicitly: a folder configured without tests must not pass empty.
if built "build" cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
      -DMAROVANE_GAME=ON -DMAROVANE_BENCH=ON -DMAROVANE_SANITIZE=OFF &&
   built "build" ninja -C build -j "$jobs" &&
   built "build (every test with a TIMEOUT)" check_timeouts build; then
  ctest_stage "build: unit, scenario, window, install tests" build -j "$jobs" -LE "flaky-window|$skip"
  # Window tests that still race a loaded machine now and then carry the label flaky-window
  # (none does at present): they run on their own, with one more run for a failure.
  if ctest --test-dir build -N -L flaky-window | grep -q 'Total Tests: [1-9]'; then
    run_retrying build flaky-window
  fi
fi

if built "build-asan" cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON \
      -DMAROVANE_SANITIZE=ON -DMAROVANE_BENCH=OFF &&
   built "build-asan" ninja -C build-asan -j "$jobs" &&
   built "build-asan (every test with a TIMEOUT)" check_timeouts build-asan; then
  ctest_stage "build-asan: the same without window tests" build-asan -j "$jobs" -LE "e2e|$skip"
fi

# Short fuzzing runs; run_fuzz.sh's last line counts its targets.
logged "$logs/fuzz.log" tools/run_fuzz.sh 20
c=$(tail -n1 "$logs/fuzz.log" | sed -n 's/^fuzz targets: \([0-9]*\) passed, \([0-9]*\) failed$/\1 \2/p')
if [ -n "$c" ]; then count "fuzz targets (20 s each)" $c; else count "fuzz targets (did not run)" 0 1; fi

# The native Windows build (32- and 64-bit), cross-built and tested under Wine; its last line
# counts its checks.
logged "$logs/windows.log" tools/test_windows.sh
c=$(tail -n1 "$logs/windows.log" | sed -n 's/^Wine checks: \([0-9]*\) passed, \([0-9]*\) failed.*/\1 \2/p')
if [ -n "$c" ]; then count "Windows build under Wine: checks" $c; else count "Windows build under Wine (did not run)" 0 1; fi

# The browser build: the suite compiled to wasm under node, and the page in headless Chromium.
logged "$logs/web.log" tools/web.sh --test
c=$(ctest_counts "$logs/web.log")
if [ -n "$c" ]; then count "browser build: wasm suite under node" $c; else count "browser build: wasm suite (did not run)" 0 1; fi
c=$(tail -n1 "$logs/web.log" | sed -n 's/^\([0-9]*\) passed, \([0-9]*\) failed$/\1 \2/p')
if [ -n "$c" ]; then count "browser build: page checks in Chromium" $c; else count "browser build: page checks (did not run)" 0 1; fi

echo
echo "== Summary (logs in $logs) =="
printf '%s\n' "${summary[@]}"
if ((${#retried[@]})); then
  echo "These window tests needed a second run: ${retried[*]}"
else
  echo "No test needed a second run."
fi
echo "All stages: $all_passed passed, $all_failed failed"
[ "$all_failed" = 0 ] && [ "$all_passed" -gt 0 ]
