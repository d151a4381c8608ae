#pragma once
// Queries of the collision world, each with a layer mask (bit i: layer i), and the world
// settings. Distances in world units. Queries see the colliders as the last physics step (or
// controller move, or SyncTransforms) placed them; disabled colliders are never found.

#include <string_view>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Ray.h"
#include "platform/core/Vector.h"
#include "platform/physics/PhysicsTypes.h"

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
std::vector<Collider*> OverlapCapsule(Vector3 point0, Vector3 point1, float radius,
                                      int layerMask = kAllLayers);
std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = kAllLayers);
std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                  Quaternion orientation = Quaternion::Identity(),
                                  int layerMask = kAllLayers);
// Whether two layers collide (the content's collision matrix).
bool GetIgnoreLayerCollision(int a, int b);
void IgnoreLayerCollision(int a, int b, bool ignore = true);

// Pushes every collider's and body's current placement to the world now, for a query that must
// see objects moved since the last step.
void SyncTransforms();

// The settings file (assets/Settings/Physics.json), one object whose keys may each be left out:
//   { "gravity": [0, -9.81, 0], "queriesHitTriggers": true,
//     "fixedTimestep": 0.0166667, "maxSubSteps": 16,
//     "layers": { "11": "Boss" },                     (names for further layers)
//     "ignore": [["Follower", "Follower"], ...] }     (layer pairs that do not collide)
// A missing file leaves the defaults; a malformed one raises a ContentError naming the place.
void LoadSettings(std::string_view resourcePath = "Settings/Physics");
// The same from a text; `where` names it in errors.
void ApplySettings(std::string_view json, std::string_view where);

// Collider wireframes for the renderer (--debug-physics).
bool debugDraw();
void SetDebugDraw(bool on);
// Appends the lines to draw this frame; nothing while debug drawing is off.
void DebugLines(std::vector<DebugLine>& out);

}  // namespace Physics
}  // namespace sp
