#pragma once
// Colliders: box, sphere and capsule shapes on a scene object, solid or trigger, on the
// object's layer. The physics room keeps them in its collision world while they are enabled
// and their object is active, following the object's world placement (its lossy scale sizes
// them). Changes to the fields and to the placement reach the world at the next physics step.
// A collider on an object with a rigid body, or under one, moves with that body.

#include "platform/core/Bounds.h"
#include "platform/core/TextForm.h"
#include "platform/core/Vector.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"

namespace sp {

class Rigidbody;

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger = false;
  Vector3 center;  // local offset of the shape
  // The rigid body on this object or its nearest ancestor that has one; null if none.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the shape.
  virtual Bounds bounds() const = 0;
  Collider* AsCollider() final { return this; }

  void OnEnable() override;
  void OnDisable() override;
  // Authored: isTrigger, center.
  void AuthoredFields(Fields& f) override;

  // ---- used by the physics room ----
  // Its collider in the physics world while it is enabled and its object active; null otherwise.
  ColliderId physicsId() const { return id_; }
  // Pushes the fields, layer and placement to the world.
  virtual void Sync();

 protected:
  // The shape as the world takes it, placed where the object stands now.
  virtual ColliderDef Describe() const;
  virtual ColliderId CreateInWorld();
  ColliderId id_;
};

class BoxCollider : public Collider {
  SP_COMPONENT(BoxCollider)
 public:
  Vector3 size = Vector3::One();
  Bounds bounds() const override;
  // Authored: isTrigger, center, size.
  void AuthoredFields(Fields& f) override;

 protected:
  ColliderDef Describe() const override;
};

class SphereCollider : public Collider {
  SP_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;
  Bounds bounds() const override;
  // Authored: isTrigger, center, radius.
  void AuthoredFields(Fields& f) override;

 protected:
  ColliderDef Describe() const override;
};

class CapsuleCollider : public Collider {
  SP_COMPONENT(CapsuleCollider)
 public:
  enum class Axis { X = 0, Y = 1, Z = 2 };
  Axis direction = Axis::Y;
  float height = 2;  // end to end, including both caps
  float radius = 0.5f;
  Bounds bounds() const override;
  // Authored: isTrigger, center, direction ("X", "Y" or "Z"), height, radius.
  void AuthoredFields(Fields& f) override;

 protected:
  ColliderDef Describe() const override;
};

}  // namespace sp

SP_ENUM_NAMES(sp::CapsuleCollider::Axis, "X", "Y", "Z");
