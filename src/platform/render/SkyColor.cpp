/*
 * Saves the main camera's background before overwriting it, so that disabling can restore it.
 */
#include "platform/render/SkyColor.h"

#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

namespace sp {

SP_REGISTER_COMPONENT(SkyColor);

void SkyColor::OnEnable() {
  Camera* camera = Camera::main();
  if (!camera) return;
  previous_ = camera->backgroundColor;
  camera->backgroundColor = color;
  applied_ = true;
}

void SkyColor::OnDisable() {
  // With no main camera at enable, nothing was saved to put back.
  if (!applied_) return;
  applied_ = false;
  if (Camera* camera = Camera::main()) camera->backgroundColor = previous_;
}

void SkyColor::AuthoredFields(Fields& f) { f.Field("color", color); }

}  // namespace sp
