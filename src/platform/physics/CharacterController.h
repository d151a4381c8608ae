#pragma once
// A character moved by collide-and-slide: a vertical capsule that sweeps through the world and
// slides along what it meets. Every surface swept into during a Move is reported at once to
// the components of its object (OnControllerColliderHit), and the trigger volumes it enters
// during the move report their enter events before Move returns. A disabled controller
// neither collides nor triggers; an enabled one is a collider for the others.
//
// (Declarations; the physics room implements them on Bullet.)

#include "platform/core/Vector.h"
#include "platform/physics/Collider.h"

namespace sp {

class SceneObject;
class Transform;

// What a controller's move ran into.
struct ControllerColliderHit {
  Collider* collider = nullptr;       // the collider hit (valid during the callback)
  SceneObject* gameObject = nullptr;  // its scene object
  Transform* transform = nullptr;     // and that object's transform
  Vector3 point;                      // the contact point, world space
  Vector3 normal;                     // the surface normal at the contact, facing the controller
  Vector3 moveDirection;              // unit direction of the move
  float moveLength = 0;               // length of the whole move, world units
};

class CharacterController : public Collider {
  SP_COMPONENT(CharacterController)
 public:
  float height = 2;
  float radius = 0.5f;
  float skinWidth = 0.08f;
  float stepOffset = 0.3f;
  float slopeLimit = 45;

  enum CollisionFlags { None = 0, Sides = 1, Above = 2, Below = 4 };
  // Moves by `motion` (world units), sliding along surfaces. Returns what it touched.
  int Move(Vector3 motion);
  bool isGrounded() const { return grounded_; }
  Bounds bounds() const override;

 protected:
  bool grounded_ = false;
};

}  // namespace sp
