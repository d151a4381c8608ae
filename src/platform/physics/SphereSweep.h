#pragma once
// Private to the physics room: sphere casts in closed form (see ShapeCore). Every shape of ours is a core (a
// point, a segment or a box) rounded by a radius (a sphere's radius, a capsule's radius, a box's
// margin), so a sphere swept against it is a ray against the core rounded by both radii. That is
// exact and several times cheaper than Bullet's general convex cast; Bullet's broadphase still
// picks the candidates.

#include "platform/physics/BulletWorld.h"

namespace sp {

struct SphereSweepHit {
  int slot = -1;
  float distance = 0;  // how far the centre moved before touching
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 0, 0};
};

class SphereSweep {
 public:
  // Casts a sphere from `origin` along unit `dir` up to `maxDistance`. Shapes the sphere already
  // overlaps at the origin, and surfaces it moves along or away from, are not hit.
  static bool Cast(const BulletWorld& w, const btVector3& origin, float radius, const btVector3& dir,
                   float maxDistance, const QueryFilter& f, SphereSweepHit& hit);

  // The same against one shape at `where` (box, sphere or capsule). Exposed for tests.
  static bool CastShape(const btCollisionShape& shape, const btTransform& where, const btVector3& origin,
                        float radius, const btVector3& dir, float maxDistance, SphereSweepHit& hit);
};

}  // namespace sp
