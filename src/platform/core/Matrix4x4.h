#pragma once
// 4×4 matrices, column-major (m[column][row]) as GL takes them; points are columns.

#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

namespace sp {

struct Matrix4x4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Matrix4x4 Identity() { return {}; }
  static Matrix4x4 Translate(Vector3 t);
  static Matrix4x4 Rotate(Quaternion q);
  static Matrix4x4 Scale(Vector3 s);
  // Translation · rotation · scale.
  static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s);
  // A view matrix for a camera at `eye` with rotation `rot`: world → camera space, camera looking
  // along its +z (left-handed, as the world).
  static Matrix4x4 View(Vector3 eye, Quaternion rot);
  // Left-handed perspective into GL clip space: view-space +z is in front, depth maps to -1..1.
  static Matrix4x4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ);
  static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);

  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector4 operator*(Vector4 v) const;
  Vector3 MultiplyPoint(Vector3 p) const;   // with the perspective divide
  Vector3 MultiplyVector(Vector3 v) const;  // rotation and scale only
  Matrix4x4 Inverse() const;
  const float* data() const { return &m[0][0]; }
};

}  // namespace sp
