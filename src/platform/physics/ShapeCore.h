#pragma once
// Private to the physics room: shapes in closed form. Every shape of ours is a core (a point, a
// segment or a box) rounded by a radius (a sphere's radius, a capsule's radius, a box's margin,
// which Bullet keeps inside the box's faces). Distances, ray entries and sweeps against such
// shapes are exact and several times cheaper than Bullet's general GJK, which only the odd
// pairs with no closed form fall back to.
//
// A core lives in its shape's own frame; callers carry points into that frame first.

#include <btBulletCollisionCommon.h>

namespace sp {

struct ShapeCore {
  enum class Kind { Point, Segment, Box };
  Kind kind = Kind::Point;
  btVector3 a{0, 0, 0}, b{0, 0, 0};  // point: a; segment: a to b
  btVector3 half{0, 0, 0};           // box half extents without the rounding
  float round = 0;

  // The core of a box, sphere or capsule shape; false for any other shape.
  static bool Of(const btCollisionShape& shape, ShapeCore& out);

  // The core's point nearest `p`.
  btVector3 Closest(const btVector3& p) const;
  // The nearest points of segment p0–p1 and the core; returns the squared distance between them
  // (0 when the segment runs into the core).
  float SegmentDistance2(const btVector3& p0, const btVector3& p1, btVector3& onSegment,
                         btVector3& onCore) const;
  // This core swept along the segment from −h·u to +h·u (u a unit vector), when that is again a
  // core: a point becomes a segment, a segment along u grows longer, a box grows along the one of
  // its axes that u lies on. False for any other direction. The rounding is kept.
  bool Extended(const btVector3& u, float h, ShapeCore& out) const;
  // The distance along unit `d` from `o` at which a ray enters the core rounded by its own
  // rounding plus `grow`; 0 when `o` starts inside. False when the ray misses.
  bool RayEntry(const btVector3& o, const btVector3& d, float grow, float& t) const;
};

}  // namespace sp
