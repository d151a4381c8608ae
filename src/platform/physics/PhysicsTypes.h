#pragma once
// The plain data of the collision world: ids, definitions, hits and the listener that receives
// contact events. No Bullet types appear here, so game code and tests can include it.
//
// Units: world units (metres) and seconds throughout; angles of rotations are quaternions.

#include <cstdint>

#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

namespace sp {

// A collider (or character controller) in a PhysicsWorld: a slot index plus the generation of
// the slot, so an id kept after its collider was destroyed tests invalid instead of reaching a
// newer collider in the same slot. The null id has generation 0.
struct ColliderId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool IsNull() const { return generation == 0; }
  bool operator==(const ColliderId&) const = default;
};

// A rigid body in a PhysicsWorld, with the same index-and-generation rule.
struct BodyId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool IsNull() const { return generation == 0; }
  bool operator==(const BodyId&) const = default;
};

enum class ColliderShape { Box, Sphere, Capsule };
enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };

// Where an owner stands in the world: position, rotation and the lossy world scale that sizes
// its shapes (a box's size is multiplied by it per axis; a sphere's radius by its largest
// absolute component; a capsule's height by its axis component and its radius by the larger of
// the other two).
struct PhysicsPose {
  Vector3 position;
  Quaternion rotation = Quaternion::Identity();
  Vector3 scale = Vector3::One();
};

struct ColliderDef {
  ColliderShape shape = ColliderShape::Box;
  Vector3 center;                 // offset of the shape in the owner's local space, before scale
  Vector3 size = Vector3::One();  // box edge lengths
  float radius = 0.5f;            // sphere and capsule
  float height = 2;               // capsule, end to end including both caps
  CapsuleAxis axis = CapsuleAxis::Y;
  bool isTrigger = false;
  bool enabled = true;
  int layer = 0;  // 0..31
  // Colliders that share a non-zero group never meet each other: no trigger events, and a
  // controller does not sweep into the colliders of its own group (the owner's other parts).
  uint64_t group = 0;
  // The owner's handle, given back in hits and events; the world never reads it.
  void* user = nullptr;
  PhysicsPose pose;
};

// A character controller: a vertical capsule (whatever the owner's rotation) moved by
// collide-and-slide. It is also a solid collider for the others' sweeps, queries and triggers.
struct ControllerDef {
  Vector3 center;    // offset from the owner's position, in its local space, before scale
  float height = 2;  // end to end, including both caps; never less than 2 × radius
  float radius = 0.5f;
  float skinWidth = 0.08f;  // the gap the capsule keeps from what it slides along
  float slopeLimit = 45;    // degrees; a surface flatter than this counts as ground
  bool enabled = true;
  int layer = 0;
  uint64_t group = 0;
  void* user = nullptr;
  PhysicsPose pose;
};

struct BodyDef {
  float mass = 1;             // kg
  float drag = 0;             // linear drag, per second (speed falls by 1 / (1 + drag × dt) a step)
  float angularDrag = 0.05f;  // the same for the spin
  bool useGravity = true;
  bool isKinematic = false;  // moved only by its owner; pushes dynamic bodies, is not pushed
  PhysicsPose pose;          // the owner's placement (scale is ignored)
};

// The nearest thing a ray or sphere cast touched.
struct PhysicsHit {
  ColliderId collider;
  void* user = nullptr;  // the collider's owner handle
  Vector3 point;         // contact point on the collider's surface, world space
  Vector3 normal;        // surface normal at the contact, facing back along the cast
  float distance = 0;    // ray: from the origin to the point; sphere cast: how far the centre moved
};

// CharacterController.Move's summary of what it touched, as bits.
enum ControllerFlags : int { kCollidedNone = 0, kCollidedSides = 1, kCollidedAbove = 2, kCollidedBelow = 4 };

// One surface a controller swept into during a move.
struct ControllerHit {
  ColliderId controller;
  void* controllerUser = nullptr;
  ColliderId collider;  // what it hit
  void* colliderUser = nullptr;
  Vector3 point;          // contact point on the hit surface, world space
  Vector3 normal;         // surface normal there, facing the controller
  Vector3 moveDirection;  // unit direction of the whole motion passed to Move
  float moveLength = 0;   // length of that motion, world units
};

struct MoveResult {
  int flags = kCollidedNone;  // ControllerFlags bits
  Vector3 position;           // the owner's new position
};

// Receives the world's events. Both methods default to nothing. The ids are valid during the
// call; what the listener does may destroy colliders, which the world tolerates (later events of
// the same batch that name a destroyed collider are dropped).
class PhysicsListener {
 public:
  virtual ~PhysicsListener() = default;
  // A trigger and another collider began to overlap. One call per overlap start; `other` may be
  // a trigger too. The owner of each side is to be told.
  virtual void OnTriggerEnter(ColliderId /*trigger*/, ColliderId /*other*/) {}
  // A controller swept into a solid collider during Move; delivered before Move returns.
  virtual void OnControllerHit(const ControllerHit& /*hit*/) {}
  // A controller's Move has settled its new position; called before its hits and trigger
  // entries are delivered, so the owner can stand where the events happened.
  virtual void OnControllerMoved(ColliderId /*controller*/, const MoveResult& /*result*/) {}
};

// One segment of the collider wireframes that the renderer draws when debug drawing is on.
struct DebugLine {
  Vector3 from;
  Vector3 to;
  Color color;
};

}  // namespace sp
