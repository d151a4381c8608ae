#pragma once
// How an immediate-mode GUI label looks: its font size and text colour.

#include "platform/core/Color.h"

namespace sp {

struct GUIStyle {
  static constexpr int kDefaultFontSize = 14;

  int fontSize = 0;                           // pixels per em; 0 means the default size
  Color textColor = Color(0.9f, 0.9f, 0.9f);  // the colour of the text in its normal state

  int resolvedFontSize() const { return fontSize > 0 ? fontSize : kDefaultFontSize; }
  // The height a label of this style takes in a layout: the font size and two pixels above and below.
  float lineHeight() const { return static_cast<float>(resolvedFontSize() + 4); }
};

}  // namespace sp
