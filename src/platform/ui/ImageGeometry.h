#pragma once
// The triangles of an image: a plain quad, a nine-sliced quad that keeps a sprite's corners
// unstretched, or a partly filled quad (horizontal, vertical or radial 360° fill).

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Rect.h"
#include "platform/core/Vector.h"
#include "platform/ui/UIVertex.h"

namespace sp {

enum class FillMethod;

// Where a sprite sits in its texture and which of its edges must not stretch.
struct SpriteFrame {
  Vector2 uvMin{0, 0}, uvMax{1, 1};  // texture coordinates of its top-left and bottom-right
  Vector2 size{1, 1};                // the sprite's size in pixels
  Vector4 border;                    // left, bottom, right, top, in sprite pixels (= local units)
  int page = UIVertex::kSpritePage;
};

namespace ImageGeometry {

// Where a fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
// Radial 360: 0 bottom, 1 right, 2 top, 3 left.
void Simple(const Rect& rect, Color32 color, const SpriteFrame& frame, std::vector<UIVertex>& out);
void Sliced(const Rect& rect, Color32 color, const SpriteFrame& frame, std::vector<UIVertex>& out);
// `amount` is the filled fraction, 0 to 1 (clamped). Nothing is added for 0. The radial fill
// turns clockwise (as seen on screen) from its origin when `clockwise`, else anticlockwise.
void Filled(const Rect& rect, Color32 color, const SpriteFrame& frame, FillMethod method, float amount,
            int origin, bool clockwise, std::vector<UIVertex>& out);

}  // namespace ImageGeometry
}  // namespace sp
