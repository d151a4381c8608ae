#pragma once
// Colliders: box, sphere and capsule shapes on a scene object, solid or trigger, on the
// object's layer. The physics room keeps them in its collision world while they are enabled
// and their object is active, following the object's world placement.
//
// (Declarations; the physics room implements them on Bullet.)

#include "platform/core/Bounds.h"
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"

namespace sp {

class Rigidbody;

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vector3 center;  // local offset of the shape
  // The rigid body on this object or its nearest ancestor that has one; null if none.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the shape.
  virtual Bounds bounds() const = 0;
};

class BoxCollider : public Collider {
  SP_COMPONENT(BoxCollider)
 public:
  Vector3 size = Vector3::One();
  Bounds bounds() const override;
};

class SphereCollider : public Collider {
  SP_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;
  Bounds bounds() const override;
};

class CapsuleCollider : public Collider {
  SP_COMPONENT(CapsuleCollider)
 public:
  enum class Axis { X = 0, Y = 1, Z = 2 };
  Axis direction = Axis::Y;
  float height = 2;
  float radius = 0.5f;
  Bounds bounds() const override;
};

}  // namespace sp
