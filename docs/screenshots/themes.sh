#!/bin/sh
# Makes the README's pictures of the six themes (540 x 960), offscreen: the first stage of each
# run of ten (stages 1, 11, 21, 31, 41 and 51, the first stages of levels 1, 3, 5, 7, 9 and 11),
# as the built-in player is about to launch. Usage: docs/screenshots/themes.sh [path/to/slingparty]
set -e
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-$here/../../build/release/slingparty}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
theme=1
for level in 1 3 5 7 9 11; do
  rm -rf "$data/prefs" && mkdir -p "$data/prefs"
  printf '{"adHide": 0, "level": %d, "money": 0, "playNum": %d, "sound": 1, "startDateTime": "2027/01/01 12:00:00", "tutorialDone": 1, "vibration": 1}\n' \
    "$level" "$level" >"$data/prefs/prefs.json"
  SDL_VIDEODRIVER=offscreen "$game" --screen 540x960 --seed 5 --culture en-US --language english \
    --data-dir "$data/prefs" --autoplay --frames 81 --screenshot "$here/theme$theme.png@80" >/dev/null
  theme=$((theme + 1))
done
