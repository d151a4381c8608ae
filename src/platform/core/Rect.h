#pragma once
// An axis-aligned rectangle. In the UI layer x, y is the bottom-left corner (y up); the
// immediate-mode GUI measures from the top-left of the screen instead (y down), as its
// callers write their overlay rectangles that way.

#include "platform/core/Vector.h"

namespace sp {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}

  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included, so a press on the border of a button still counts.
  bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool operator==(const Rect&) const = default;
};

}  // namespace sp
