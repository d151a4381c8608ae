#pragma once
// A perspective camera. The main camera is the first active one tagged "MainCamera".
// Screen points are pixels from the bottom-left of the screen; their z is the depth along the
// camera's forward axis, in world units.

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Ray.h"
#include "platform/render/CameraView.h"
#include "platform/scene/Component.h"

namespace sp {

class Camera : public Component {
  SP_COMPONENT(Camera)
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor = Color(0.55f, 0.78f, 0.95f, 1);

  // Null when no active camera is tagged "MainCamera".
  static Camera* main();
  static Camera* Main() { return main(); }

  // The camera as it stands now, for a picture of the screen's size.
  CameraView view() const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Ray ScreenPointToRay(Vector3 screen) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Matrix4x4 viewMatrix() const;
  Matrix4x4 projectionMatrix() const;
  float aspect() const;

  ~Camera() override;
  void OnEnable() override;
  void OnDisable() override;
  void AuthoredFields(Fields& f) override;

 private:
  // The enabled cameras of every scene, so that finding the main one (several times a frame)
  // does not walk the scene.
  static inline std::vector<Camera*> enabled_;
};

}  // namespace sp
