#pragma once
// A dynamic body: mass, drag, gravity and impulses. It moves its object each physics step. Its
// shape is made of the colliders on its object and below it (down to any deeper rigid body).
// Setting the object's placement from elsewhere teleports the body at the next step.

#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"

namespace sp {

class Rigidbody final : public Component {
  SP_COMPONENT(Rigidbody)
 public:
  enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };
  float mass = 1;
  float drag = 0;  // linear damping per second
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;

  // Applies at the centre of mass; Impulse is an instant change of momentum (kg·m/s).
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  Vector3 velocity() const;
  void SetVelocity(Vector3 v);
  bool IsSleeping() const;

  ~Rigidbody() override;
  void OnEnable() override;
  void OnDisable() override;
  // Authored: mass, drag, angularDrag, useGravity, isKinematic.
  void AuthoredFields(Fields& f) override;

  // ---- used by the physics room ----
  BodyId physicsId() const { return id_; }
  // Before a step: settings, and the placement if the object was moved from elsewhere.
  void SyncBefore();
  // After a step: the simulated placement onto the object.
  void SyncAfter();

 private:
  BodyDef Describe() const;
  BodyId id_;
  Vector3 writtenPosition_;  // the placement the last step left on the object
  Quaternion writtenRotation_;
};

}  // namespace sp
