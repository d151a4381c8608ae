#!/usr/bin/env bash
# Checks the web build's fonts: scripts/subset-fonts cuts them; every character kept draws in
# the subsets exactly as in the installed fonts (the same glyph, advance and bitmap); a keyword
# text with a character no face has stops the cut with one line naming it; and the web build's
# font room, run under node over the subsets at /fonts, picks the Japanese and the Chinese face
# by language and draws every keyword character.
#
#   tests/web/fonts_check.sh [WORK_DIR]
#
# Exit: 0 passed, 1 failed, 77 when em++, node or Debian's fontTools is missing (a skip).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
work=${1:-$(mktemp -d)}
mkdir -p "$work"

for tool in g++ em++ node; do
  if ! command -v "$tool" > /dev/null; then
    echo "fonts_check: $tool is missing; skipped"
    exit 77
  fi
done
if ! /usr/bin/python3 -c 'import fontTools' 2> /dev/null; then
  echo "fonts_check: Debian's fonttools is missing; skipped"
  exit 77
fi
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

"$root/scripts/subset-fonts" "$work/fonts" --list "$work/kept.txt"

ui="$root/src/platform/ui"
g++ -std=c++20 -O1 -Wall -Wextra -I"$root/src" -isystem /usr/include/stb "$root/tests/web/FontSubsetProbe.cpp" \
  "$ui/FontFace.cpp" "$ui/FontFile.cpp" -lstb -o "$work/font-subset-probe"
"$work/font-subset-probe" "$work/fonts" "$work/kept.txt"

# A keyword the fonts cannot draw: the cut fails and says which character of which key.
{
  cat "$root/assets/Text/Keyword.csv"
  printf '\r\nPARTY_POPPER,\xf0\x9f\x8e\x89,PARTY,\r\n'
} > "$work/Keyword-bad.csv"
if "$root/scripts/subset-fonts" "$work/fonts-bad" --keywords "$work/Keyword-bad.csv" 2> "$work/bad.txt"; then
  echo "fonts_check: a keyword with a character no face has was cut without a complaint"
  exit 1
fi
if [ "$(wc -l < "$work/bad.txt")" -ne 1 ] || ! grep -q 'U+1F389.*PARTY_POPPER (JP)' "$work/bad.txt"; then
  echo "fonts_check: the cut failed, but not with one line naming U+1F389 of PARTY_POPPER:"
  cat "$work/bad.txt"
  exit 1
fi
if ls "$work/fonts-bad"/*.otf > /dev/null 2>&1; then
  echo "fonts_check: a failed cut left fonts behind"
  exit 1
fi

# A text written in a template (not the keyword table) that the fonts cannot draw: the same,
# naming the file, the place in it and the character. An author's comment is never shown.
rm -rf "$work/assets-bad" && mkdir -p "$work/assets-bad/Party"
cat > "$work/assets-bad/Party/Popper.json" << 'EOF'
{ "comment": "\u2728 never shown", "components": [ { "type": "Text", "text": "GO \ud83c\udf89" } ] }
EOF
if "$root/scripts/subset-fonts" "$work/fonts-bad" --assets "$work/assets-bad" 2> "$work/bad.txt"; then
  echo "fonts_check: a template text with a character no face has was cut without a complaint"
  exit 1
fi
if [ "$(wc -l < "$work/bad.txt")" -ne 1 ] || ! grep -q 'U+1F389.*assets-bad/Party/Popper.json (/components/0/text)' "$work/bad.txt"; then
  echo "fonts_check: the cut failed, but not with one line naming U+1F389 of Party/Popper.json:"
  cat "$work/bad.txt"
  exit 1
fi
# Every text of the real content is kept (the rule banner's sign among them).
if ! grep -q '≥' "$work/kept.txt"; then
  echo "fonts_check: the characters kept lack the scene's texts (≥)"
  exit 1
fi

em++ -std=c++20 -O1 -Wall -Wextra -I"$root/src" -isystem /usr/include/stb "$root/tests/web/WebFontsProbe.cpp" \
  "$ui/FontLibrary.cpp" "$ui/FontFace.cpp" "$ui/FontFile.cpp" "$ui/FontLocations_web.cpp" "$ui/GlyphAtlas.cpp" \
  "$root/src/platform/core/Log.cpp" "$root/src/platform/core/RunFaults.cpp" \
  --embed-file "$work/fonts@/fonts" --embed-file "$root/assets/Text/Keyword.csv@/Keyword.csv" \
  -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 -o "$work/web-fonts-probe.js"
node "$work/web-fonts-probe.js" /Keyword.csv
echo "fonts_check: passed"
