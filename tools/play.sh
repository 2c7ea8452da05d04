#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. It builds in a folder of its own
# (build-play), so that it never shares a configuration with the test command's build.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh play
cmake -S . -B build-play -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DMAROVANE_BENCH=OFF
ninja -C build-play marovane
exec build-play/marovane
