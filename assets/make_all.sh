#!/usr/bin/env bash
# Regenerates every picture, clip, tune and the manual from their sources.
# Needs the authoring tools (see README, "For developers"); a normal build does not.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/art/make_art.sh"
"$here/audio/make_audio.sh"
