#pragma once
// The placement of a scene object: local position, rotation and scale relative to its parent,
// and the world values derived from them. It is part of its scene object (same lifetime).
// The world matrix and rotation are kept until this transform or one above it changes, so a
// frame that reads a character's parts many times composes each chain once.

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
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Moved();
  }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) {
    localRotation_ = q.Normalized();
    Moved();
  }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    Moved();
  }
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }

  // World values. Setting one keeps the parent as it is and changes the local value.
  Vector3 position() const { return World().position; }
  void SetPosition(Vector3 p);
  Quaternion rotation() const { return World().rotation; }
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
  Vector3 TransformPoint(Vector3 local) const { return World().matrix.MultiplyPoint(local); }
  Vector3 InverseTransformPoint(Vector3 world) const { return World().matrix.Inverse().MultiplyPoint(world); }
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }

  const Matrix4x4& localToWorldMatrix() const { return World().matrix; }

  // The scene calls it when the object moves to another parent.
  void ParentChanged() { Moved(); }

 private:
  struct WorldPlacement {
    Matrix4x4 matrix;
    Vector3 position;
    Quaternion rotation;
  };
  // Marks this transform and everything below it for new world values. A stale transform's
  // whole subtree is stale already (a world value is composed from the parent's), so the walk
  // stops at the first one it finds.
  void Moved() {
    if (!worldStale_) MarkStale();
  }
  void MarkStale();
  const WorldPlacement& World() const {
    if (worldStale_) Compose();
    return world_;
  }
  void Compose() const;

  SceneObject& owner_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
  mutable WorldPlacement world_;
  mutable bool worldStale_ = true;
};

}  // namespace sp
