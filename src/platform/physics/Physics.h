#pragma once
// Queries of the collision world, each with a layer mask (bit i: layer i), and the world
// settings. Distances in world units.
//
// (Declarations; the physics room implements them on Bullet.)

#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Ray.h"
#include "platform/core/Vector.h"

namespace sp {

class Collider;

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point;
  Vector3 normal;
  float distance = 0;  // for a sphere cast: how far the centre travelled before the contact
};

namespace Physics {

inline constexpr int kAllLayers = -1;

Vector3 gravity();
void SetGravity(Vector3 g);
// Whether queries count trigger colliders (the world's global setting).
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool on);

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e6f, int layerMask = kAllLayers);
bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance = 1e6f,
                int layerMask = kAllLayers);
std::vector<Collider*> OverlapCapsule(Vector3 point0, Vector3 point1, float radius, int layerMask = kAllLayers);
std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = kAllLayers);
std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::Identity(),
                                  int layerMask = kAllLayers);
// Whether two layers collide (the content's collision matrix).
bool GetIgnoreLayerCollision(int a, int b);
void IgnoreLayerCollision(int a, int b, bool ignore = true);

}  // namespace Physics
}  // namespace sp
