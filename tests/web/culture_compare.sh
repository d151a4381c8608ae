#!/usr/bin/env bash
# Builds the culture probe (tests/web/CultureProbe.cpp) twice, over the desktop's culture room
# (ICU) and over the browser's (Intl, run under node and, where it is installed, in headless
# Chromium), runs both over the same cultures and compares what they print. Also runs the
# desktop's culture tests against the browser's room, and checks that the browser's language
# gives the culture.
#
#   tests/web/culture_compare.sh [WORK_DIR]
#
# The cultures the game must show alike fail the run on any difference. The general
# date-and-time display form is compared with two allowances, both of the libraries' own
# data rather than of our code: browsers put a plain space before AM/PM where Debian's ICU puts
# a narrow no-break space, and before 15 October 1582 ICU counts in the Julian calendar where
# Intl stays Gregorian. Other cultures are compared too, for information: their differences
# (newer CLDR data in the browser) are printed, not failed.
# Exit: 0 alike, 1 different, 77 when em++ or node is missing (a skip for ctest).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
work=${1:-$(mktemp -d)}
mkdir -p "$work"

for tool in g++ em++ node pkg-config; do
  if ! command -v "$tool" > /dev/null; then
    echo "culture_compare: $tool is missing; skipped"
    exit 77
  fi
done
# Emscripten's JavaScript optimiser finds its parser through Debian's node modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

core=(en-US de-DE fr-FR ja-JP zh-CN es-ES hi-IN -)
others=(ko-KR ru-RU nl-NL fi-FI en-GB pt-BR it-IT zh-TW pl-PL tr-TR sv-SE th-TH ar-SA fa-IR he-IL de-CH)

text="$root/src/platform/text"
g++ -std=c++20 -O1 -Wall -Wextra -I"$root/src" "$root/tests/web/CultureProbe.cpp" "$text/Culture.cpp" \
  "$text/CultureFacts.cpp" "$text/DateTime.cpp" $(pkg-config --cflags --libs icu-uc icu-i18n) \
  -o "$work/probe-native"
# One file: node's fetch cannot load a .wasm beside the script from a path.
em++ -std=c++20 -O2 -Wall -Wextra -I"$root/src" "$root/tests/web/CultureProbe.cpp" "$text/Culture_web.cpp" \
  "$text/CultureFacts.cpp" "$text/BrowserLocale_web.cpp" "$text/DateTime.cpp" --js-library "$root/web/culture.js" \
  -sSINGLE_FILE=1 -o "$work/probe-web.js"

em++ -std=c++20 -O2 -Wall -Wextra -I"$root/src" "$root/tests/web/BrowserCultureProbe.cpp" "$text/Culture_web.cpp" \
  "$text/CultureFacts.cpp" "$text/BrowserLocale_web.cpp" "$text/DateTime.cpp" --js-library "$root/web/culture.js" \
  -sSINGLE_FILE=1 -o "$work/browser-probe.js"

# The desktop's own tests of the culture room, built for the browser. Their environment test
# sets LANG, which the browser's room does not read (the cases below take its place).
gtest=/usr/src/googletest/googletest
if [ -f "$gtest/src/gtest-all.cc" ]; then
  em++ -std=c++20 -O1 -I"$root/src" -I"$root/tests" -I"$gtest/include" -I"$gtest" \
    "$root/tests/platform/text/CultureTest.cpp" "$root/tests/platform/text/DateTimeTest.cpp" \
    "$gtest/src/gtest-all.cc" "$gtest/src/gtest_main.cc" "$text/Culture_web.cpp" "$text/CultureFacts.cpp" \
    "$text/BrowserLocale_web.cpp" "$text/DateTime.cpp" --js-library "$root/web/culture.js" -sSINGLE_FILE=1 \
    -sALLOW_MEMORY_GROWTH=1 -o "$work/culture-tests.js"
  if ! node "$work/culture-tests.js" --gtest_filter=-CultureTest.TagsAndTheEnvironment > "$work/culture-tests.txt"; then
    cat "$work/culture-tests.txt"
    echo "culture_compare: the culture tests fail in the browser's culture room"
    exit 1
  fi
  echo "culture_compare: $(grep -o '[0-9]* tests\? from [0-9]* test suites\? ran' "$work/culture-tests.txt")," \
    "passed in the browser's culture room"
fi

# The culture from the browser: its first language, else its one language; under node with no
# navigator ("none"), US English; the invariant culture for a language that Intl does not know.
environment_case() {
  local languages=$1 language=$2 expected
  expected=$(printf 'BrowserLanguageTag "%s"\nCulture "%s" %s' "$3" "$4" "$5")
  local got
  if [ "$languages" = none ]; then
    got=$(node "$work/browser-probe.js")
  else
    got=$(SP_LANGUAGES=$languages SP_LANGUAGE=$language node -r "$root/tests/web/navigator.cjs" \
      "$work/browser-probe.js")
  fi
  if [ "$got" != "$expected" ]; then
    printf 'culture_compare: navigator.languages "%s", navigator.language "%s" gave\n%s\nnot\n%s\n' \
      "$languages" "$language" "$got" "$expected"
    exit 1
  fi
}
environment_case none "" "" en-US 1,500
environment_case de-DE,en-US en-US de-DE de-DE 1.500
environment_case "" fr-FR fr-FR fr-FR $'1\u202f500'
environment_case ja "" ja ja 1,500
environment_case hi-IN,en "" hi-IN hi-IN 1,500
environment_case xx-YY "" xx-YY "" 1,500

# The allowances above, applied to both sides alike.
normalise() {
  sed -E -e '/^(FormatGeneralDateTime|ParseDateTime general) (0007-01-02|1582-10-10)/d' \
         -e '/^(FormatGeneralDateTime|ParseDateTime general) /s/\\u\{202F\}([AP]M)/ \1/g'
}

"$work/probe-native" "${core[@]}" | normalise > "$work/core-native.txt"
node "$work/probe-web.js" "${core[@]}" | normalise > "$work/core-web.txt"
"$work/probe-native" "${others[@]}" | normalise > "$work/others-native.txt"
node "$work/probe-web.js" "${others[@]}" | normalise > "$work/others-web.txt"

# The same probe in a real browser, where there is one: the page prints what the probe
# printed once it has run, and headless Chromium gives the page's text.
if command -v chromium > /dev/null; then
  arguments=$(printf '"%s",' "${core[@]}")
  {
    echo '<!doctype html><meta charset="utf-8"><pre id="out"></pre><script>'
    echo "var lines = [], Module = {arguments: [${arguments%,}], print: function (t) { lines.push(t); },"
    echo '  postRun: [function () { document.getElementById("out").textContent = lines.join("\n") + "\n"; }]};'
    echo '</script><script src="probe-web.js"></script>'
  } > "$work/probe.html"
  timeout 120 chromium --headless --no-sandbox --disable-gpu --virtual-time-budget=20000 \
    --dump-dom "file://$work/probe.html" 2> /dev/null |
    python3 -c 'import html, re, sys
m = re.search(r"<pre id=\"out\">(.*?)</pre>", sys.stdin.read(), re.S)
sys.stdout.write(html.unescape(m.group(1)) if m else "")' | normalise > "$work/core-chromium.txt"
  if ! diff -u "$work/core-native.txt" "$work/core-chromium.txt" > "$work/core-chromium.diff"; then
    cat "$work/core-chromium.diff"
    echo "culture_compare: the culture room in Chromium differs from the desktop's (above: - desktop, + Chromium)"
    exit 1
  fi
  echo "culture_compare: Chromium $(chromium --version 2> /dev/null | awk '{print $2}') alike too"
fi

lines=$(wc -l < "$work/core-native.txt")
if ! diff -u "$work/core-native.txt" "$work/core-web.txt" > "$work/core.diff"; then
  cat "$work/core.diff"
  echo "culture_compare: the browser's culture room differs from the desktop's (above: - desktop, + browser)"
  exit 1
fi
if ! diff "$work/others-native.txt" "$work/others-web.txt" > "$work/others.diff"; then
  echo "culture_compare: other cultures differ in $(grep -c '^<' "$work/others.diff" || true) lines (browser data;" \
    "see $work/others.diff)"
fi
echo "culture_compare: ${core[*]} alike in all $lines lines"
