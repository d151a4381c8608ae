#pragma once
// A character moved by collide-and-slide: a vertical capsule that sweeps through the world and
// slides along what it meets. Every surface swept into during a Move is reported at once to
// the components of its object (OnControllerColliderHit, once per collider and move), and the
// trigger volumes it enters during the move report their enter events before Move returns;
// so do the triggers of the other colliders on its object and below it, which move with it.
// A disabled controller neither moves, collides nor triggers; an enabled one is a collider for
// the others. The capsule stays upright whatever the object's rotation; `center` places it.

#include <vector>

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

class CharacterController final : public Collider {
  SP_COMPONENT(CharacterController)
 public:
  float height = 2;
  float radius = 0.5f;
  float skinWidth = 0.08f;
  float stepOffset = 0.3f;  // authored and kept; the slide does not climb steps
  float slopeLimit = 45;    // degrees: a surface flatter than this is ground (Below)

  enum CollisionFlags { None = 0, Sides = 1, Above = 2, Below = 4 };
  // Moves by `motion` (world units), sliding along surfaces. Returns what it touched.
  int Move(Vector3 motion);
  bool isGrounded() const { return grounded_; }
  Bounds bounds() const override;
  // Authored: center, height, radius, skinWidth, stepOffset, slopeLimit.
  void AuthoredFields(Fields& f) override;

  void Sync() override;

 protected:
  ControllerDef DescribeController() const;
  ColliderId CreateInWorld() override;
  bool grounded_ = false;
  std::vector<Collider*> belowScratch_;  // Move's list of the colliders below, kept between moves
};

}  // namespace sp
