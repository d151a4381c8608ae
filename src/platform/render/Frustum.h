#pragma once
// The six planes of a view-projection, for culling world boxes.

#include "platform/core/Bounds.h"
#include "platform/core/Matrix4x4.h"

namespace sp {

class Frustum {
 public:
  explicit Frustum(const Matrix4x4& viewProjection);
  // False only when the box lies wholly outside one plane (boxes near a corner may pass).
  bool Intersects(const Bounds& b) const;

 private:
  Vector4 planes_[6];  // inside where a·x + b·y + c·z + d ≥ 0
};

}  // namespace sp
