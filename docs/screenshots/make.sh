#!/bin/sh
# Makes the README's screenshots (540 x 960) from the game itself, offscreen:
#   start    the start screen of a new player, the hand pressing beside the character
#   pull     the hand pulling down and away
#   line     the pull done: the flight line shows the way up the field
#   aim      bounce.txt: a pull held on the first stage
#   farline  bounce.txt: still held, the banners gone: the fainter line past the arrow bounces twice
#   coins    allies.txt: the money labels of three joins rise together, stacked like coins
#   allies   allies.txt: the hand's pull gathers every ally; the verdict and the banner of the win
#   stage    allies.txt: the second stage begins with its number
#   weak     lose.txt: a careless launch into a guard; the verdict
#   retry    lose.txt: the offer to continue
#   miss     lose.txt: the offer ran out
#   fast     fast.txt: a finger held during the launch plays it fast, with its sign
#   missed   missed.txt: a launch that meets nothing: MISSED! over the offer
#   launch   story.txt: the built-in player's level 1, a launch gathering followers
#   clear    story.txt: level 1 cleared
#   shop     shop.txt: the shop of a player at level 3 with 12,850 coins, three skins owned
#   party    story.txt again in the mint cap: the followers wear it too
# in English, Japanese and Simplified Chinese. Usage: docs/screenshots/make.sh [path/to/slingparty]
# The frames suit the stages as they are; after a change to the stages, record a new story.txt
# with --autoplay --seed 5 --screen 540x960 --record and pick the frames again.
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
  if [ -n "${prefs:-}" ]; then mkdir -p "$data/prefs" && printf '%s\n' "$prefs" >"$data/prefs/prefs.json"; fi
  [ "$input" = "-" ] && inputArg="" || inputArg="--input $here/$input"
  # shellcheck disable=SC2086
  SDL_VIDEODRIVER=offscreen "$game" --screen 540x960 --seed 5 --culture en-US --language "$lang" \
    --data-dir "$data/prefs" --frames $((last + 1)) $inputArg $args >/dev/null
}
for l in english:en japanese:ja chinese-simplified:zh; do
  lang=${l%:*} code=${l#*:}
  shot "$lang" "$code" - start@92 pull@107 line@126
  shot "$lang" "$code" bounce.txt aim@30 farline@60
  shot "$lang" "$code" allies.txt coins@28 allies@45 stage@104
  shot "$lang" "$code" lose.txt weak@46 retry@200 miss@420
  shot "$lang" "$code" story.txt launch@672 clear@768
  shot "$lang" "$code" fast.txt fast@60
  shot "$lang" "$code" missed.txt missed@625
  # A stored progress to start from (the store's own form): a player part way through the game.
  prefs='{"vibration": 1, "adHide": 0, "level": 3, "money": 12850, "playNum": 6, "startDateTime": "2027/01/02 10:00:00", "sound": 1, "tutorialDone": 1, "skin": 3, "skins": 11}'
  shot "$lang" "$code" shop.txt shop@70
  prefs='{"vibration": 1, "adHide": 0, "level": 1, "money": 0, "playNum": 0, "startDateTime": "2027/01/02 10:00:00", "sound": 1, "skin": 1, "skins": 3}'
  shot "$lang" "$code" story.txt party@672
  prefs=""
done
