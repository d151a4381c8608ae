#include "platform/render/Camera.h"

#include <cmath>

#include "platform/app/Screen.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scene.h"

namespace sp {

SP_REGISTER_COMPONENT(Camera);

Camera* Camera::main() {
  if (!Scene::HasCurrent()) return nullptr;
  for (SceneObject* o : Scene::Current().FindGameObjectsWithTag("MainCamera"))
    if (Camera* c = o->GetComponent<Camera>(); c && c->enabled()) return c;
  return nullptr;
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

Matrix4x4 Camera::viewMatrix() const { return Matrix4x4::View(transform().position(), transform().rotation()); }

Matrix4x4 Camera::projectionMatrix() const {
  return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 view = viewMatrix().MultiplyPoint(world);
  Vector4 clip = projectionMatrix() * Vector4(view, 1);
  float w = clip.w != 0 ? clip.w : 1e-6f;
  float nx = clip.x / w, ny = clip.y / w;
  return {(nx * 0.5f + 0.5f) * static_cast<float>(Screen::width()),
          (ny * 0.5f + 0.5f) * static_cast<float>(Screen::height()), view.z};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  float nx = screen.x / static_cast<float>(Screen::width()) * 2 - 1;
  float ny = screen.y / static_cast<float>(Screen::height()) * 2 - 1;
  float t = std::tan(fieldOfView * 0.017453292f * 0.5f);
  Vector3 dirView{nx * t * aspect(), ny * t, 1};
  Vector3 dir = (transform().rotation() * dirView).Normalized();
  return {transform().position() + dir * nearClipPlane, dir};
}

void Camera::AuthoredFields(Fields& f) {
  f.Field("fieldOfView", fieldOfView);
  f.Field("nearClipPlane", nearClipPlane);
  f.Field("farClipPlane", farClipPlane);
  f.Field("backgroundColor", backgroundColor);
}

}  // namespace sp
