/*
 * Stores the camera's angle once in Awake, then recomputes the fitted angle from it every frame,
 * so the widening never builds on itself.
 */
#include "toolkit/CameraFit.h"

#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

namespace sp {

SP_REGISTER_COMPONENT(CameraFit);

float CameraFit::FittedFieldOfView(float fieldOfView, float reference, float aspect) {
  if (aspect <= 0 || reference <= 0 || aspect >= reference) return fieldOfView;
  // Half the width shown is tan(half angle) × aspect, so a narrower aspect needs a larger tangent:
  // 60° framed at 0.5625 becomes about 71.6° at 0.45.
  const float halfTan = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * reference / aspect;
  return 2 * std::atan(halfTan) * Mathf::Rad2Deg;
}

void CameraFit::Awake() {
  if (const Camera* camera = gameObject().GetComponent<Camera>()) authoredFieldOfView_ = camera->fieldOfView;
  Fit();
}

// The screen can change size while the game runs (a resized window), so the fit follows it.
void CameraFit::LateUpdate() { Fit(); }

void CameraFit::Fit() {
  Camera* camera = gameObject().GetComponent<Camera>();
  // Zero means Awake found no camera.
  if (!camera || authoredFieldOfView_ <= 0) return;
  camera->fieldOfView = FittedFieldOfView(authoredFieldOfView_, referenceAspect, camera->aspect());
}

void CameraFit::AuthoredFields(Fields& f) { f.Field("referenceAspect", referenceAspect); }

}  // namespace sp
