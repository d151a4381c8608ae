#pragma once
// One vertex of a UI mesh. Meshes are triangle lists; a glyph or an image quad takes six
// vertices in the order top-left, top-right, bottom-right, bottom-right, bottom-left, top-left.
// Positions are in the element's local units (its rectangle, pivot at the origin) until the UI
// pass moves them to screen pixels.

#include <cstdint>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"

namespace sp {

struct UIVertex {
  // The texture a vertex samples: a page of the glyph atlas (0, 1, …), the sprite atlas, or
  // (UI particle effects met on the canvas) the renderer's particle texture.
  static constexpr int kSpritePage = -1;
  static constexpr int kParticlePage = -2;

  Vector3 position;
  Color32 color;
  Vector2 uv;  // 0..1 across the texture, v down (row 0 of the texture at v = 0)
  int page = kSpritePage;
};

}  // namespace sp
