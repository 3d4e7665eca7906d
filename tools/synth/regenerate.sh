#!/usr/bin/env bash
# Rebuilds resources/Sounds from the generator: every cue as WAV, the music as OGG.
#   tools/synth/regenerate.sh [BUILD_DIR]   (default build/synth)
# Needs oggenc (Debian package vorbis-tools, listed in scripts/deps).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/synth}
out=$root/resources/Sounds

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target vx_synth
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/synth/vx_synth" "$work"

mkdir -p "$out"
for f in "$work"/*.wav; do
  name=$(basename "$f" .wav)
  [ "$name" = backgroundMusic ] && continue
  cp "$f" "$out/"
done
# Quality 3 keeps 32 s of mono music near 200 KB with no audible loss at 22050 Hz.
oggenc --quiet -q 3 -o "$out/backgroundMusic.ogg" "$work/backgroundMusic.wav"
ls -l "$out"
