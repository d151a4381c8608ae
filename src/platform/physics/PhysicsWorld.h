#pragma once
// The collision world on Bullet: colliders, character controllers, rigid bodies, the layer
// matrix, queries and contact events. It owns everything it makes and hands out ids (slot
// index + generation); an id whose collider or body was destroyed tests invalid and every call
// with it does nothing (queries of it return defaults).
//
// Index of this room:
//   PhysicsTypes.h     ids, definitions, hits, the listener
//   PhysicsWorld.*     this class: lifetime of colliders and bodies, settings, the step, triggers
//   BulletWorld.*      (private) the Bullet objects behind the ids and the filters
//   ShapeIndex.*       (private) every placed collider's box, scanned by moves and trigger checks
//   NearbyShapes.*     (private) the shapes near a move or a trigger check, from the index
//   ShapeCore.*, ShapeContact.*  (private) gaps, overlaps and sweeps between shapes, closed form
//   CharacterMover.*   (private) collide-and-slide of the controllers
//   WorldQueries.*, SphereSweep.*  (private) ray, sphere cast and overlap queries
//   ColliderWireframe.*  the debug-draw line segments of the shapes
//   the components (Collider, CharacterController, Rigidbody) and the Physics facade wrap this
//   world for the scene through PhysicsSystem.
//
// Order within a frame: owners push their placements (SetColliderPose / SetBodyPose), Step runs
// the fixed sub-steps and then reports the trigger pairs that began; owners read the bodies back.
// A controller's Move reports its hits and its trigger entries before it returns.

#include <memory>
#include <vector>

#include "platform/physics/CollisionMatrix.h"
#include "platform/physics/PhysicsTypes.h"

namespace sp {

struct BulletWorld;

class PhysicsWorld {
 public:
  static constexpr uint32_t kAllLayers = ~0u;

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // ---- settings ----
  Vector3 gravity() const;  // units per second², default (0, −9.81, 0)
  void SetGravity(Vector3 g);
  // Whether queries count trigger colliders (default true).
  bool queriesHitTriggers() const;
  void SetQueriesHitTriggers(bool on);
  // The fixed sub-step (seconds, default 1/60) and the most sub-steps one Step may take (default
  // 16); time beyond that is dropped, so a long hitch does not make the next frame slower still.
  float fixedTimeStep() const;
  void SetFixedTimeStep(float seconds);
  int maxSubSteps() const;
  void SetMaxSubSteps(int n);

  // ---- layers ----
  const CollisionMatrix& collisionMatrix() const;
  void SetLayersCollide(int a, int b, bool collide);

  // ---- colliders ----
  ColliderId CreateCollider(const ColliderDef& def);
  // Changes what differs from the collider's current definition; shape changes rebuild it.
  void UpdateCollider(ColliderId id, const ColliderDef& def);
  void SetColliderPose(ColliderId id, const PhysicsPose& pose);
  void SetColliderEnabled(ColliderId id, bool enabled);
  void SetColliderLayer(ColliderId id, int layer);
  void DestroyCollider(ColliderId id);
  bool IsValid(ColliderId id) const;
  // The definition as last set (for a controller: its capsule as a collider definition).
  ColliderDef GetCollider(ColliderId id) const;
  void* UserOf(ColliderId id) const;
  bool IsController(ColliderId id) const;
  // Attaches a collider to a body: a solid one becomes part of the body's shape, a trigger
  // follows the body. The collider keeps its world pose at the moment of attaching, and later
  // poses set on it are taken relative to the body. A null body detaches it.
  void AttachCollider(ColliderId id, BodyId body);
  BodyId AttachedBody(ColliderId id) const;
  size_t colliderCount() const;

  // ---- character controllers ----
  ColliderId CreateController(const ControllerDef& def);
  void UpdateController(ColliderId id, const ControllerDef& def);
  ControllerDef GetController(ColliderId id) const;
  // Collide-and-slide by `motion` (world units). Reports every solid collider swept into (once
  // each per move) and the triggers entered, through the listener, before returning. A disabled
  // or unknown controller does not move.
  MoveResult Move(ColliderId controller, Vector3 motion);

  // ---- rigid bodies ----
  BodyId CreateBody(const BodyDef& def);
  // Mass, drag, gravity and kinematic flag; the pose in `def` is ignored (see SetBodyPose).
  void UpdateBody(BodyId id, const BodyDef& def);
  void DestroyBody(BodyId id);
  bool IsValid(BodyId id) const;
  // Teleports the body (its owner moved it); wakes it.
  void SetBodyPose(BodyId id, const PhysicsPose& pose);
  // The owner's placement as the simulation left it (scale is always one).
  PhysicsPose GetBodyPose(BodyId id) const;
  // An instant change of momentum at the centre of mass (kg·units/s); wakes the body.
  void AddImpulse(BodyId id, Vector3 impulse);
  // A force (newtons) applied through the next Step.
  void AddForce(BodyId id, Vector3 force);
  Vector3 GetVelocity(BodyId id) const;
  void SetVelocity(BodyId id, Vector3 v);
  bool IsSleeping(BodyId id) const;
  size_t bodyCount() const;

  // ---- stepping and events ----
  // Advances the simulation by `seconds` in fixed sub-steps, then reports trigger enters.
  void Step(float seconds) {
    Simulate(seconds);
    ReportTriggers();
  }
  // The two halves of Step, for an owner that moves its objects in between.
  void Simulate(float seconds);
  // Checks every trigger against what overlaps it now; reports the pairs that began and forgets
  // those that ended.
  void ReportTriggers();
  // Reports at once the trigger enters of one collider at its current pose (after its owner
  // moved it between steps), and forgets its pairs that no longer overlap.
  void CheckTriggers(ColliderId id);
  // The listener is not owned; null stops events.
  void SetListener(PhysicsListener* listener);

  // ---- queries (layerMask: bit i for layer i) ----
  // The nearest collider along a ray from `origin` along unit `direction`, up to `maxDistance`.
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask, PhysicsHit& hit);
  // Sweeps a sphere; hit.distance is how far its centre moved before touching. Colliders that
  // the sphere already overlaps at the origin are not reported.
  bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, uint32_t layerMask,
                  PhysicsHit& hit);
  // The colliders overlapping a shape, each once, into `out` (cleared first).
  void OverlapSphere(Vector3 center, float radius, uint32_t layerMask, std::vector<ColliderId>& out);
  // A capsule given by the centres of its end spheres and its radius.
  void OverlapCapsule(Vector3 point0, Vector3 point1, float radius, uint32_t layerMask,
                      std::vector<ColliderId>& out);
  void OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, uint32_t layerMask,
                  std::vector<ColliderId>& out);

  // ---- debug drawing ----
  bool debugDraw() const;
  void SetDebugDraw(bool on);
  // Appends the wireframe of every enabled collider (solid white, trigger green, controller
  // yellow); does nothing while debug drawing is off.
  void DebugLines(std::vector<DebugLine>& out) const;

 private:
  std::unique_ptr<BulletWorld> w_;
};

}  // namespace sp
