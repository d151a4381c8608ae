#!/bin/sh
# Makes the README's pictures of the stage elements (540 x 960), offscreen: each element alone on
# a stage of its own (elements/NAME/Stage/Stage1.json, put in front of the game's assets), taken
# two seconds in, with a press held below the player (the start screen has given way).
# Usage: docs/screenshots/elements.sh [path/to/slingparty]
set -e
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-$here/../../build/release/slingparty}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for dir in "$here"/elements/*/; do
  name=$(basename "$dir")
  rm -rf "$data/prefs"
  SDL_VIDEODRIVER=offscreen "$game" --screen 540x960 --seed 5 --culture en-US --language english \
    --data-dir "$data/prefs" --assets "$dir" --input "$here/elements/hold.txt" --frames 61 \
    --screenshot "$here/element_$name.png@60" >/dev/null
done
