#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each for SECONDS (default 60)
# from its seed corpus in fuzz/corpus/. Crashes are kept in build-fuzz/artifacts/; the exit
# status is non-zero when any target found one.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DMAROVANE_FUZZ=ON -DMAROVANE_GAME=OFF -DMAROVANE_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
targets=(bmp_fuzz jpeg_fuzz script_fuzz)
if [ -f fuzz/records_fuzz.cpp ]; then targets+=(records_fuzz); fi
ninja -C build-fuzz "${targets[@]}"
mkdir -p build-fuzz/artifacts
status=0
passed=0 failed=0
for t in "${targets[@]}"; do
  name=${t%_fuzz}
  work=build-fuzz/corpus/$name
  mkdir -p "$work"
  seeds=()
  if [ -d "fuzz/corpus/$name" ]; then seeds=("fuzz/corpus/$name"); fi
  echo "== $t for ${seconds}s"
  if ! build-fuzz/fuzz/$t -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="build-fuzz/artifacts/$t-" -print_final_stats=1 \
        "$work" "${seeds[@]}" 2> "build-fuzz/$t.log"; then
    echo "$t: FOUND A PROBLEM, see build-fuzz/$t.log and build-fuzz/artifacts/"
    tail -40 "build-fuzz/$t.log"
    status=1 failed=$((failed + 1))
  else
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)|^#[0-9]+.*DONE' "build-fuzz/$t.log" || true
    passed=$((passed + 1))
  fi
done
echo "fuzz targets: $passed passed, $failed failed"
exit $status
