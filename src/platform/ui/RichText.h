#pragma once
// Decoding a label's UTF-8 text into characters with their style, reading the rich-text tags:
//   <color=#RRGGBB>…</color>, <color=#RRGGBBAA>…</color> (and the other HTML colour forms and
//   names, optionally quoted), <b>…</b>, <i>…</i> and <size=N>…</size>.
// Tags nest; a closing tag ends the innermost open tag of its kind, and open tags run to the end
// of the text. A tag that is not well formed (or a closing tag with nothing open) stays as text.
// A tag's colour gives the red, green and blue; its alpha is multiplied by the label's alpha, so
// fading a label fades its coloured parts too.

#include <string_view>
#include <vector>

#include "platform/core/Color.h"

namespace sp {

struct StyledChar {
  char32_t codePoint = 0;
  Color32 color;
  float size = 0;  // font size (em) in the label's units
  bool bold = false;
  bool italic = false;
};

struct TextStyle {
  Color color = Color::White();
  float size = 40;
  bool bold = false;
};

// Appends the characters of `text` to `out`. With `rich` off, every character is kept as is.
// Malformed UTF-8 gives U+FFFD for each bad sequence.
void ParseRichText(std::string_view text, bool rich, const TextStyle& base, std::vector<StyledChar>& out);

// Decodes one UTF-8 code point at `text[i]` and moves `i` past it.
char32_t DecodeUtf8(std::string_view text, size_t& i);

}  // namespace sp
