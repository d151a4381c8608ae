/*
 * Converts between world and local placement and keeps the derived world values. World setters
 * bring the value into the parent's space and store it through the local setters, which mark the
 * subtree stale. The next world read runs Compose, which first refreshes any stale ancestors.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/SceneObject.h"

namespace sp {

Transform* Transform::parent() const {
  SceneObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

void Transform::SetPosition(Vector3 world) {
  const Transform* p = parent();
  // With an unrotated, unscaled parent at (10,0,0), world (12,0,0) becomes local (2,0,0).
  SetLocalPosition(p ? p->localToWorldMatrix().Inverse().MultiplyPoint(world) : world);
}

void Transform::SetRotation(Quaternion q) {
  const Transform* p = parent();
  // World rotation is parent * local, so the parent's inverse goes on the left.
  SetLocalRotation(p ? Quaternion::Inverse(p->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  if (!p) return localScale_;
  // Scale of each local axis once carried into the world, signed by the local scale.
  Matrix4x4 m = localToWorldMatrix();
  // Undoing the world rotation leaves scale on each axis; off-axis shear is dropped.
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

void Transform::MarkStale() {
  // Set before the walk; children already stale end it early.
  worldStale_ = true;
  for (size_t i = 0; i < owner_.childCount(); ++i) owner_.child(i)->transform().Moved();
}

void Transform::Compose() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  if (const Transform* p = parent()) {
    // Refreshes the parent first, so a fresh transform never has a stale ancestor; Moved relies on
    // this.
    const WorldPlacement& above = p->World();
    world_ = {above.matrix * local, above.matrix.MultiplyPoint(localPosition_),
              above.rotation * localRotation_};
  } else {
    world_ = {local, localPosition_, localRotation_};
  }
  worldStale_ = false;
}

}  // namespace sp
