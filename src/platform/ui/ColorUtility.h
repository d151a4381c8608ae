#pragma once
// Colours written as text: HTML colour strings in, hexadecimal text out. Rich-text colour tags,
// the toolkit's colour conversion and the idle "scroll" reveal all go through here.

#include <string>
#include <string_view>

#include "platform/core/Color.h"

namespace sp {

class ColorUtility {
 public:
  // Parses "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits of either case; short forms
  // double each digit) or a colour name (red, cyan, blue, darkblue, lightblue, purple, yellow,
  // lime, fuchsia, white, silver, grey, gray, black, orange, brown, maroon, green, olive, navy,
  // teal, aqua, magenta; any case). Forms without alpha are opaque. The result passes through
  // 8-bit channels, so every channel is a multiple of 1/255. On failure `color` becomes
  // transparent black and the result is false.
  static bool TryParseHtmlString(std::string_view text, Color& color);
  // As above, in 8-bit channels.
  static bool TryParseHtmlString(std::string_view text, Color32& color);

  // Six upper-case hexadecimal digits for red, green and blue ("FF8000"), without a hash sign.
  // Each channel is clamped to 0..1 and rounded to the nearest of 256 steps.
  static std::string ToHtmlStringRGB(Color color);
  // Eight digits, alpha last ("FF800080").
  static std::string ToHtmlStringRGBA(Color color);
};

}  // namespace sp
