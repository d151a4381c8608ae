#pragma once
// A dynamic body: mass, drag, gravity and impulses. It moves its object each physics step.
//
// (Declarations; the physics room implements them on Bullet.)

#include "platform/core/Vector.h"
#include "platform/scene/Component.h"

namespace sp {

class Rigidbody : public Component {
  SP_COMPONENT(Rigidbody)
 public:
  enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };
  float mass = 1;
  float drag = 0;         // linear damping per second
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;

  // Applies at the centre of mass; Impulse is an instant change of momentum (kg·m/s).
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  Vector3 velocity() const;
  void SetVelocity(Vector3 v);
  bool IsSleeping() const;
};

}  // namespace sp
