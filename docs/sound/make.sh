#!/bin/sh
# Makes the README's recording of level 1 played by the built-in player (docs/sound/level1.wav):
# the game renders the whole run's mix headless (--audio-out, 48 kHz stereo), and sox (Debian's
# `sox` package, only needed here) keeps the level, from just before its first pull to the end of
# the cleared level's jingle, as 22.05 kHz mono to stay small.
# Usage: docs/sound/make.sh [path/to/slingparty]
set -e
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-$here/../../build/release/slingparty}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$game" --headless --autoplay --seed 5 --frames 1000 --data-dir "$work/data" \
  --audio-out "$work/run.wav" --audio-log "$work/sounds.txt"
# Frames of 1/30 s: from a second before the first sound to two seconds after the level's jingle.
first=$(head -n 1 "$work/sounds.txt" | cut -d' ' -f1)
clear=$(grep -m 1 ' Audio/Clear ' "$work/sounds.txt" | cut -d' ' -f1)
from=$(awk "BEGIN { printf \"%.3f\", ($first - 30) / 30 }")
to=$(awk "BEGIN { printf \"%.3f\", ($clear + 60) / 30 }")
sox "$work/run.wav" -r 22050 -c 1 "$here/level1.wav" trim "$from" "=$to"
