#pragma once
// Private to the physics room: the narrow tests between two shapes that the controllers' moves and
// the trigger checks need — the gap between them, whether they overlap, and where a moving one
// first touches the other. Closed forms (ShapeCore) answer whenever one side is a sphere or a
// capsule, and a capsule sweeping along an axis of a box or along another capsule; Bullet's GJK
// answers the rest (two boxes, a capsule turned against a tilted box).

#include "platform/physics/NearbyShapes.h"

namespace sp {

// A rounded segment in the world: a controller's upright capsule, or a sphere or capsule collider.
struct RoundedSegment {
  btVector3 centre{0, 0, 0};
  btVector3 axis{0, 1, 0};  // unit
  float halfLength = 0;     // of the segment; 0 for a sphere
  float radius = 0;
  const btConvexShape* shape = nullptr;            // the Bullet shape it is, for the fallbacks
  btTransform where = btTransform::getIdentity();  // that shape's placement (centred on `centre`)

  // A sphere or capsule's segment; false for a box.
  static bool Of(const NearShape& s, RoundedSegment& out);
};

struct ContactHit {
  float distance = 0;         // a sweep's travel before the touch
  btVector3 normal{0, 0, 0};  // unit, on the other shape, facing the moving one
  btVector3 point{0, 0, 0};   // on the other shape's surface
};

class ShapeContact {
 public:
  // The signed gap between the surfaces (negative: how deep they overlap), with the normal on `b`
  // facing `a` and the point of `b`'s surface nearest `a`.
  static float Gap(const RoundedSegment& a, const NearShape& b, btVector3& normal, btVector3& point);
  // Whether the two overlap by more than `slop`.
  static bool Overlap(const NearShape& a, const NearShape& b, float slop);
  // Moves `a` along unit `dir` by up to `length`: where it first touches `b`. Touching or
  // overlapping already is a touch at 0, with the normal of the contact there (which faces away
  // from `dir` only if the move goes further in).
  static bool Sweep(const RoundedSegment& a, const NearShape& b, const btVector3& dir, float length,
                    ContactHit& hit);
};

}  // namespace sp
