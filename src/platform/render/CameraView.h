#pragma once
// The maths of a perspective camera, free of the scene: where it stands, where it looks, its
// lens and the size of the picture. The Camera component hands one of these to the renderer and
// answers its own projection questions with it, so what is drawn and what is computed agree.
//
// World axes: x right, y up, z forward (left-handed); the camera looks along its own +z.
// Screen points are pixels from the bottom-left; their z is the depth along the camera's forward
// axis in world units (negative behind the camera).

#include "platform/core/Matrix4x4.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ray.h"
#include "platform/core/Vector.h"

namespace sp {

struct CameraView {
  Vector3 position;
  Quaternion rotation;
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;   // world units
  float farClip = 1000;
  float width = 1, height = 1;  // picture size, pixels

  float aspect() const { return width / (height > 0 ? height : 1); }
  Matrix4x4 ViewMatrix() const { return Matrix4x4::View(position, rotation); }
  Matrix4x4 ProjectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClip, farClip);
  }
  Matrix4x4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

  Vector3 WorldToScreenPoint(Vector3 world) const;
  // The ray from the near plane through the pixel (x, y) of `screen`; z is ignored.
  Ray ScreenPointToRay(Vector3 screen) const;
  // The world point at pixel (x, y) and depth z along the forward axis (the inverse of
  // WorldToScreenPoint for points in front of the camera).
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
};

}  // namespace sp
