#!/bin/sh
# Makes the README's pictures of the stages that bring in each stage element (540 x 960),
# offscreen: stage N played as the first stage of a level (put in front of the game's assets as
# Stage/Stage1), two seconds in, with a press held below the player.
# Usage: docs/screenshots/element-stages.sh [path/to/slingparty]
set -e
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-$here/../../build/release/slingparty}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for stage in ${STAGES:-12 17 22 27 32 37 42}; do
  rm -rf "$data/prefs" "$data/assets" && mkdir -p "$data/prefs" "$data/assets/Stage"
  sed "s/\"Stage$stage\"/\"Stage1\"/" "$here/../../assets/Stage/Stage$stage.json" >"$data/assets/Stage/Stage1.json"
  printf '{"adHide": 0, "level": 1, "money": 0, "playNum": 1, "sound": 1, "startDateTime": "2027/01/01 12:00:00", "tutorialDone": 1, "vibration": 1}\n' \
    >"$data/prefs/prefs.json"
  SDL_VIDEODRIVER=offscreen "$game" --screen 540x960 --seed 5 --culture en-US --language english \
    --data-dir "$data/prefs" --assets "$data/assets" --input "$here/elements/hold.txt" --frames 61 \
    --screenshot "$here/element_stage$stage.png@60" >/dev/null
done
