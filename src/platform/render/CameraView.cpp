/*
 * Turns world points into pixels and back with the view's own lens values, and builds a picking
 * ray from the same unprojection.
 */
#include "platform/render/CameraView.h"

#include <cmath>

#include "platform/core/Mathf.h"

namespace sp {

Vector3 CameraView::WorldToScreenPoint(Vector3 world) const {
  Vector3 local = Quaternion::Inverse(rotation) * (world - position);
  Vector4 clip = ProjectionMatrix() * Vector4(local, 1);
  // A point level with the camera gives w = 0; the tiny divisor keeps the result finite.
  float w = std::fabs(clip.w) > 1e-7f ? clip.w : 1e-7f;
  return {(clip.x / w * 0.5f + 0.5f) * width, (clip.y / w * 0.5f + 0.5f) * height, local.z};
}

Ray CameraView::ScreenPointToRay(Vector3 screen) const {
  Vector3 dirLocal = ScreenToWorldPoint({screen.x, screen.y, 1}) - position;
  Vector3 dir = dirLocal.Normalized();
  // Start on the near plane: nearClip along the forward axis, not along the ray.
  float along = nearClip / Vector3::Dot(dir, rotation * Vector3::Forward());
  return {position + dir * along, dir};
}

Vector3 CameraView::ScreenToWorldPoint(Vector3 screen) const {
  float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
  float nx = screen.x / width * 2 - 1, ny = screen.y / height * 2 - 1;
  // At 90 degrees t is 1, so depth 10 puts the top edge 10 units up.
  Vector3 local{nx * t * aspect() * screen.z, ny * t * screen.z, screen.z};
  return position + rotation * local;
}

}  // namespace sp
