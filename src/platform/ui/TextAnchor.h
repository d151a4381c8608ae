#pragma once
// Where a text sits in its rectangle: one of three rows (upper, middle, lower) and three
// columns (left, centre, right).

#include "platform/core/TextForm.h"

namespace sp {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// 0 for the left column, 0.5 for the centre, 1 for the right.
inline float HorizontalFraction(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
// 0 for the upper row, 0.5 for the middle, 1 for the lower.
inline float VerticalFraction(TextAnchor a) { return static_cast<int>(a) / 3 * 0.5f; }

}  // namespace sp

SP_ENUM_NAMES(sp::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
              "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
