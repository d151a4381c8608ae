#pragma once
// The placement of a scene object: local position, rotation and scale relative to its parent,
// and the world values derived from them. It is part of its scene object (same lifetime).

#include "platform/core/Matrix4x4.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

namespace sp {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  SceneObject& gameObject() const { return owner_; }
  Transform* parent() const;

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) { localPosition_ = p; }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) { localRotation_ = q.Normalized(); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { localScale_ = s; }
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }

  // World values. Setting one keeps the parent as it is and changes the local value.
  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  // The world scale as far as a parent's rotation lets it be expressed on three axes.
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3::Forward(); }
  Vector3 right() const { return rotation() * Vector3::Right(); }
  Vector3 up() const { return rotation() * Vector3::Up(); }
  // Turns the object so that its forward axis points along `direction` (world up kept up).
  // A zero direction leaves the rotation as it is.
  void SetForward(Vector3 direction);
  void LookAt(Vector3 worldPoint, Vector3 up = Vector3::Up());

  void Translate(Vector3 worldOffset) { SetPosition(position() + worldOffset); }
  Vector3 TransformPoint(Vector3 local) const { return localToWorldMatrix().MultiplyPoint(local); }
  Vector3 InverseTransformPoint(Vector3 world) const {
    return localToWorldMatrix().Inverse().MultiplyPoint(world);
  }
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }

  Matrix4x4 localToWorldMatrix() const;

 private:
  SceneObject& owner_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
};

}  // namespace sp
