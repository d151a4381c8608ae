/*
 * Grows the graphic's vertex list fivefold in place to draw an outline beneath it, and hashes the
 * settings so that the graphic can tell when to rebuild.
 */
#include "platform/ui/Outline.h"

#include <cstring>

namespace sp {

void Outline::ModifyMesh(std::vector<UIVertex>& vertices) {
  if (!IsActive() || vertices.empty()) return;
  size_t n = vertices.size();
  Color32 c = Color32::FromColor(effectColor);
  const Vector2 offsets[4] = {{effectDistance.x, effectDistance.y},
                              {effectDistance.x, -effectDistance.y},
                              {-effectDistance.x, effectDistance.y},
                              {-effectDistance.x, -effectDistance.y}};
  // With n = 6 the list grows to 30: the offset copies fill 0 to 23 and the graphic moves to 24 to
  // 29.
  vertices.resize(n * 5);
  // The graphic goes last, on top of its four copies.
  std::copy(vertices.begin(), vertices.begin() + static_cast<ptrdiff_t>(n),
            vertices.begin() + static_cast<ptrdiff_t>(4 * n));
  for (int k = 0; k < 4; ++k)
    for (size_t i = 0; i < n; ++i) {
      // Reads from the moved graphic, since the first copy overwrites the original vertices at the
      // front.
      UIVertex v = vertices[4 * n + i];
      v.position.x += offsets[k].x;
      v.position.y += offsets[k].y;
      Color32 vc = c;
      // Adding 127 rounds to the nearest step: alphas 128 and 128 give 16511 / 255 = 64.
      if (useGraphicAlpha) vc.a = static_cast<uint8_t>((c.a * v.color.a + 127) / 255);
      v.color = vc;
      vertices[k * n + i] = v;
    }
}

uint64_t Outline::Signature() const {
  float values[7] = {effectColor.r,
                     effectColor.g,
                     effectColor.b,
                     effectColor.a,
                     effectDistance.x,
                     effectDistance.y,
                     useGraphicAlpha ? 1.0f : 0.0f};
  uint64_t h = 0xCBF29CE484222325ull;
  for (float f : values) {
    uint32_t bits;
    // Hashes the exact bits, so even a tiny change of a setting counts.
    std::memcpy(&bits, &f, sizeof bits);
    h = (h ^ bits) * 0x100000001B3ull;
  }
  return h;
}

}  // namespace sp
