#pragma once
// Whole-number sums that stop at the ends of the 32-bit range instead of wrapping round (for
// signed integers wrapping is undefined). Stored progress can hold any 32-bit value, so the sums
// over it (the next level, the stage number, the money) must hold at the top of the range too.

#include <algorithm>
#include <cstdint>

namespace sp {

// a + b, held to the 32-bit range.
constexpr int32_t SaturatingAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}

}  // namespace sp
