#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/app/Screen.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace sp {

SP_REGISTER_COMPONENT(CanvasScaler);
SP_REGISTER_COMPONENT(Canvas);

float CanvasScaler::scaleFactor() const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
  return std::exp2(lw + (lh - lw) * matchWidthOrHeight);
}

void CanvasScaler::AuthoredFields(Fields& f) {
  f.Field("referenceResolution", referenceResolution);
  f.Field("matchWidthOrHeight", matchWidthOrHeight);
}

float Canvas::scaleFactor() const {
  const auto* s = gameObject().GetComponent<CanvasScaler>();
  return s ? s->scaleFactor() : 1.0f;
}

void Canvas::Layout() {
  float s = scaleFactor();
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  transform().SetPosition({w * 0.5f, h * 0.5f, 0});
  transform().SetRotation(Quaternion::Identity());
  transform().SetLocalScale({s, s, 1});
  if (auto* rt = gameObject().GetComponent<RectTransform>()) {
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->sizeDelta = {w / s, h / s};
  }
}

void Canvas::AuthoredFields(Fields& f) { f.Field("sortingOrder", sortingOrder); }

}  // namespace sp
