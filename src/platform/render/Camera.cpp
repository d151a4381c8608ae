/*
 * Picks the current scene's main camera and turns a camera's transform, lens fields and the screen
 * size into view maths. Enabling and disabling keep enabled_ up to date, and main() searches that
 * list before it resorts to walking the scene. Matrices and point conversions build a fresh
 * CameraView per call, so they follow the latest transform and screen size.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/app/Screen.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scene.h"

namespace sp {

SP_REGISTER_COMPONENT(Camera);

Camera* Camera::main() {
  if (!Scene::HasCurrent()) return nullptr;
  Scene& scene = Scene::Current();
  // Usually there is one candidate. Should there be more, the first in hierarchy order wins,
  // which only a walk of the scene can tell (it collects nothing, so nothing is allocated).
  Camera* candidate = nullptr;
  int candidates = 0;
  for (Camera* c : enabled_)
    if (&c->gameObject().scene() == &scene && c->gameObject().activeInHierarchy() &&
        c->gameObject().tag() == "MainCamera") {
      candidate = c;
      ++candidates;
    }
  // With two matches, candidate is merely the later one in enabled_, so only a count of 0 (null)
  // or 1 settles it here.
  if (candidates <= 1) return candidate;
  Camera* found = nullptr;
  scene.Visit([&found](SceneObject& o) {
    // Testing found first keeps the earliest match while the walk goes on.
    if (found || !o.activeInHierarchy() || o.tag() != "MainCamera") return;
    if (Camera* c = o.GetComponent<Camera>(); c && c->enabled()) found = c;
  });
  return found;
}

// main() dereferences what enabled_ holds, so a dying camera must leave it; erasing an absent one
// does nothing.
Camera::~Camera() { OnDisable(); }

void Camera::OnEnable() {
  // A camera listed twice would count as two candidates and force the walk.
  if (std::find(enabled_.begin(), enabled_.end(), this) == enabled_.end()) enabled_.push_back(this);
}

void Camera::OnDisable() { std::erase(enabled_, this); }

CameraView Camera::view() const {
  CameraView v;
  v.position = transform().position();
  v.rotation = transform().rotation();
  v.fieldOfView = fieldOfView;
  v.nearClip = nearClipPlane;
  v.farClip = farClipPlane;
  v.width = static_cast<float>(Screen::width());
  v.height = static_cast<float>(Screen::height());
  return v;
}

float Camera::aspect() const { return view().aspect(); }
Matrix4x4 Camera::viewMatrix() const { return view().ViewMatrix(); }
Matrix4x4 Camera::projectionMatrix() const { return view().ProjectionMatrix(); }
Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return view().WorldToScreenPoint(world); }
Ray Camera::ScreenPointToRay(Vector3 screen) const { return view().ScreenPointToRay(screen); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return view().ScreenToWorldPoint(screen); }

void Camera::AuthoredFields(Fields& f) {
  f.Field("fieldOfView", fieldOfView);
  f.Field("nearClipPlane", nearClipPlane);
  f.Field("farClipPlane", farClipPlane);
  f.Field("backgroundColor", backgroundColor);
}

}  // namespace sp
