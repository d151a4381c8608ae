#include "platform/scene/Transform.h"

#include "platform/scene/SceneObject.h"

namespace sp {

Transform* Transform::parent() const {
  SceneObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

Vector3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->localToWorldMatrix().MultiplyPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
  const Transform* p = parent();
  localPosition_ = p ? p->localToWorldMatrix().Inverse().MultiplyPoint(world) : world;
}

Quaternion Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
  const Transform* p = parent();
  localRotation_ = (p ? Quaternion::Inverse(p->rotation()) * q : q).Normalized();
}

Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  if (!p) return localScale_;
  // Scale of each local axis once carried into the world, signed by the local scale.
  Matrix4x4 m = localToWorldMatrix();
  Quaternion inv = Quaternion::Inverse(rotation());
  Vector3 ax = inv * m.MultiplyVector(Vector3::Right());
  Vector3 ay = inv * m.MultiplyVector(Vector3::Up());
  Vector3 az = inv * m.MultiplyVector(Vector3::Forward());
  return {ax.x, ay.y, az.z};
}

void Transform::SetForward(Vector3 direction) {
  if (direction.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(direction));
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
  Vector3 d = worldPoint - position();
  if (d.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(d, up));
}

Matrix4x4 Transform::localToWorldMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  const Transform* p = parent();
  return p ? p->localToWorldMatrix() * local : local;
}

}  // namespace sp
