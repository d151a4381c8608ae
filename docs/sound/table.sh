#!/bin/sh
# Prints the sounds table of docs/PERFORMANCE.md: each sound as `slingparty-tool sounds` makes
# and measures it (peak, loudness over its loudest 400 ms and 50 ms, and the loudness lost through
# a 400 Hz high-pass, a phone speaker's range), as a Markdown table.
# Usage: docs/sound/table.sh [path/to/slingparty-tool]
set -e
here=$(cd "$(dirname "$0")" && pwd)
tool=${1:-$here/../../build/release/slingparty-tool}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tool" sounds "$work" > "$work/sounds.txt"
echo "| Sound | Length (s) | Peak (dBFS) | Loudness, 400 ms (LUFS) | Loudness, 50 ms (LUFS) | Through a 400 Hz high-pass (dB) |"
echo "|---|---:|---:|---:|---:|---:|"
# "Join      0.16 s  peak  -5.6 dB  loudness -21.8 LUFS  50ms -13.5 LUFS  phone  -0.6 dB"
awk '{ printf "| %s | %s | %s | %s | %s | %s |\n", $1, $2, $5, $8, $11, $14 }' "$work/sounds.txt"
