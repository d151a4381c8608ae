#pragma once
// Colours written as HTML text, as content and rich-text colour tags use them.

#include <string>
#include <string_view>

#include "platform/core/Color.h"

namespace sp::ColorUtility {

// Reads "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hexadecimal digits of either case) or a colour
// name ("red", "white", "grey"… any case). The channels pass through bytes, so each is a multiple
// of 1/255; alpha is opaque when not given. On failure `color` is left as it was and false is
// returned.
bool TryParseHtmlString(std::string_view text, Color& color);

// Six upper-case hexadecimal digits for red, green and blue ("FF8000"), each channel clamped to
// 0..1 and rounded to the nearest byte; no leading hash sign.
std::string ToHtmlStringRGB(Color color);
// As ToHtmlStringRGB, with two more digits for alpha ("FF800080").
std::string ToHtmlStringRGBA(Color color);

}  // namespace sp::ColorUtility
