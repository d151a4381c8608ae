#pragma once
// The physics world of the running game and its bridge to the scene. The collider, controller
// and rigid-body components register here while they are enabled and their object is active;
// the frame loop's physics phase calls Step, which:
//   1. pushes every rigid body's settings, and its placement when something else moved it;
//   2. pushes every collider's shape, layer and placement (and which body carries it);
//   3. runs the fixed sub-steps;
//   4. writes the bodies' new placements back to their objects;
//   5. delivers the trigger enter events of the step.
// Events reach every component of the objects concerned through OnTriggerEnter (both sides) and
// OnControllerColliderHit (the controller's object), each inside Scene::Guard.

#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace sp {

class Collider;
class CharacterController;
class Rigidbody;
class SceneObject;

class PhysicsSystem final : public PhysicsListener {
 public:
  // Made on first use; lives until the program ends.
  static PhysicsSystem& Get();
  // False once it has been torn down at exit (components that outlive it check this).
  static bool Alive();
  ~PhysicsSystem() override;

  // A world apart: while one is pushed, Get() returns a fresh system whose world has the same
  // settings (gravity, steps, collision matrix) as the one below, and the world below is left
  // exactly as it was. A simulation run beside the game (Sandbox) builds its objects inside and
  // destroys every one of them before the matching PopIsolated.
  static void PushIsolated();
  static void PopIsolated();

  PhysicsWorld& world() { return world_; }

  // The physics phase of a frame (`seconds` of scaled time).
  void Step(float seconds);
  // Steps 1 and 2 alone: the world sees the scene as it is now.
  void SyncTransforms();

  // ---- used by the components ----
  void Register(Collider* c);
  void Unregister(Collider* c);
  void Register(Rigidbody* r);
  void Unregister(Rigidbody* r);
  // Colliders of the same group (the nearest object up the hierarchy with a rigid body or a
  // character controller, else the collider's own object) never meet each other.
  static uint64_t GroupOf(const SceneObject& o);

  // ---- PhysicsListener ----
  void OnTriggerEnter(ColliderId trigger, ColliderId other) override;
  void OnControllerHit(const ControllerHit& hit) override;
  void OnControllerMoved(ColliderId controller, const MoveResult& result) override;

 private:
  explicit PhysicsSystem(bool isolated = false);
  bool isolated_ = false;
  PhysicsWorld world_;
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
};

}  // namespace sp
