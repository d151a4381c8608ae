#!/bin/sh
# Makes the README's screenshots (540 x 960) from the game itself, offscreen:
#   start    the start screen, no input
#   aim      bounce.txt: a pull held at stage 4, the flight line banking off the back wall
#   allies   allies.txt: a straight first launch gathers every ally; the banner of the won match
#   launch   story.txt: the built-in player's level 1, a launch gathering followers (stage 5)
#   boss     story.txt: the party meets the boss of stage 5
#   clear    story.txt: level 1 cleared
#   retry    lose.txt: a lost first stage, the offer to continue
#   miss     lose.txt: the offer ran out
# in English, Japanese and Simplified Chinese. Usage: docs/screenshots/make.sh [path/to/slingparty]
# The frames suit the stages as they are; after a change to the stages, record a new story.txt
# with --autoplay --seed 5 --record and pick the frames again.
set -e
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-$here/../../build/release/slingparty}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shot() {  # language code, input file or "-", then name@frame pairs
  lang=$1 code=$2 input=$3
  shift 3
  args=""
  last=0
  for pair in "$@"; do
    name=${pair%@*} frame=${pair#*@}
    args="$args --screenshot $here/${name}_$code.png@$frame"
    [ "$frame" -gt "$last" ] && last=$frame
  done
  rm -rf "$data/prefs"
  [ "$input" = "-" ] && inputArg="" || inputArg="--input $here/$input"
  # shellcheck disable=SC2086
  SDL_VIDEODRIVER=offscreen "$game" --screen 540x960 --seed 5 --culture en-US --language "$lang" \
    --data-dir "$data/prefs" --frames $((last + 1)) $inputArg $args >/dev/null
}
for l in english:en japanese:ja chinese-simplified:zh; do
  lang=${l%:*} code=${l#*:}
  shot "$lang" "$code" - start@70
  shot "$lang" "$code" bounce.txt aim@510
  shot "$lang" "$code" allies.txt allies@45
  shot "$lang" "$code" story.txt launch@735 boss@772 clear@858
  shot "$lang" "$code" lose.txt retry@230 miss@516
done
