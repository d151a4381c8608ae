/*
 * Takes six clip planes from a matrix and tests boxes against them by centre and reach.
 */
#include "platform/render/Frustum.h"

#include <cmath>

namespace sp {

Frustum::Frustum(const Matrix4x4& vp) {
  // Rows of the matrix (it is stored by column); GL clip space, depth −w..w.
  auto row = [&](int r) { return Vector4(vp.m[0][r], vp.m[1][r], vp.m[2][r], vp.m[3][r]); };
  Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  auto add = [](Vector4 a, Vector4 b, float s) {
    return Vector4(a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w);
  };
  // x ≥ −w means (row 3 + row 0)·p ≥ 0. The planes stay unnormalised, since just the sign counts.
  planes_[0] = add(r3, r0, 1);
  planes_[1] = add(r3, r0, -1);
  planes_[2] = add(r3, r1, 1);
  planes_[3] = add(r3, r1, -1);
  planes_[4] = add(r3, r2, 1);
  planes_[5] = add(r3, r2, -1);
}

bool Frustum::Intersects(const Bounds& b) const {
  Vector3 c = b.center, e = b.Extents();
  for (const Vector4& p : planes_) {
    float d = p.x * c.x + p.y * c.y + p.z * c.z + p.w;
    // The box's reach along the plane's normal: d = −3 with r = 2 is outside.
    float r = std::fabs(p.x) * e.x + std::fabs(p.y) * e.y + std::fabs(p.z) * e.z;
    if (d + r < 0) return false;
  }
  return true;
}

}  // namespace sp
