#!/usr/bin/env bash
# Renders a MIDI tune once with the Fluid (R3) General MIDI SoundFont (MIT licence), for the
# desktop's streamed loop (.ogg: Ogg Vorbis) and the browser's (.opus), and writes the
# SoundFont's licence beside it as OUT.LICENSE.txt.
# Usage: tools/render_tune.sh MIDI OUT RATE
#   RATE is the rendering's sample rate: the player's own, so nothing is resampled at play.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 MIDI OUT RATE" >&2; exit 2; }
midi=$1 out=$2 rate=$3
soundfont=/usr/share/sounds/sf2/FluidR3_GM.sf2
licence=/usr/share/doc/fluid-soundfont-gm/copyright
# At fluidsynth's default gain (0.2) the game's tune peaks at a sixth of full scale; 0.6 brings
# the peak near half, unclipped.
gain=0.6
case $out in
  *.ogg) encoder=oggenc package=vorbis-tools ;;
  *.opus) encoder=opusenc package=opus-tools ;;
  *) echo "$0: $out: the name must end in .ogg or .opus" >&2; exit 2 ;;
esac
if ! command -v fluidsynth >/dev/null || ! command -v "$encoder" >/dev/null ||
   [ ! -f "$soundfont" ] || [ ! -f "$licence" ]; then
  echo "$0: needs fluidsynth, fluid-soundfont-gm and $package (apt-get install them)" >&2
  exit 1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# -q quiet, -n no MIDI input, -i no shell, -F render to a file.
fluidsynth -q -n -i -g "$gain" -r "$rate" -F "$tmp/tune.wav" "$soundfont" "$midi" >/dev/null
case $out in
  # A fixed stream number: two builds give the same bytes.
  *.ogg) oggenc --quiet --quality 3 --serial 1 -o "$tmp/tune.out" "$tmp/tune.wav" ;;
  *.opus) opusenc --quiet --bitrate 48 --music "$tmp/tune.wav" "$tmp/tune.out" ;;
esac
{
  echo "$(basename "$out") is the game's tune ($(basename "$midi")) rendered with the Fluid (R3)"
  echo "General MIDI SoundFont, Debian package fluid-soundfont-gm. The SoundFont's licence follows."
  echo
  cat "$licence"
} >"$tmp/licence"
mv "$tmp/licence" "$out.LICENSE.txt"
mv "$tmp/tune.out" "$out"
