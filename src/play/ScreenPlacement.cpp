/*
 * Projects world points through the scene's main camera, looked up again on each call, and sets UI
 * gauges at the resulting pixels.
 */
#include "play/ScreenPlacement.h"

#include "data/MasterData.h"
#include "platform/core/ContentError.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"

namespace sp::ScreenPlacement {

namespace {
Camera& MainCamera() {
  Camera* c = Camera::main();
  if (!c) throw ContentError("no active camera tagged \"MainCamera\" in the scene");
  return *c;
}
}  // namespace

Vector3 WorldToScreen(Vector3 world) { return MainCamera().WorldToScreenPoint(world); }

void PlaceGauge(SceneObject& gauge, Vector3 world) {
  Camera& cam = MainCamera();
  // The offset is added in world units before projecting, so its size in pixels shrinks with
  // distance.
  Vector3 s = cam.WorldToScreenPoint(world + cam.transform().up() * MasterData::SettingClass::hitPointOffset);
  gauge.transform().SetPosition({s.x, s.y, 0});
}

}  // namespace sp::ScreenPlacement
