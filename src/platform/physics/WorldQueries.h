#pragma once
// Private to the physics room: the ray, sphere-cast and overlap queries of a PhysicsWorld.
// Each honours a layer mask and the world's setting for trigger colliders; disabled colliders
// are never found.

#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsTypes.h"

namespace sp {

struct BulletWorld;

class WorldQueries {
 public:
  static bool Raycast(BulletWorld& w, Vector3 origin, Vector3 direction, float maxDistance, uint32_t mask,
                      PhysicsHit& hit);
  static bool SphereCast(BulletWorld& w, Vector3 origin, float radius, Vector3 direction, float maxDistance,
                         uint32_t mask, PhysicsHit& hit);
  static void OverlapSphere(BulletWorld& w, Vector3 center, float radius, uint32_t mask,
                            std::vector<ColliderId>& out);
  static void OverlapCapsule(BulletWorld& w, Vector3 p0, Vector3 p1, float radius, uint32_t mask,
                             std::vector<ColliderId>& out);
  static void OverlapBox(BulletWorld& w, Vector3 center, Vector3 halfExtents, Quaternion rotation,
                         uint32_t mask, std::vector<ColliderId>& out);
};

}  // namespace sp
