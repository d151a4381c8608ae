#include "platform/ui/Slider.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace sp {

void Slider::SetValue(float v) {
  value_ = v < minValue ? minValue : (v > maxValue ? maxValue : v);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  float range = maxValue - minValue;
  return range > 0 ? (value_ - minValue) / range : 0;
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  // Changing anchors keeps the anchored position, so the element stays put against its anchors.
  auto place = [](SceneObject* o, float minX, float maxX) {
    auto* rt = o ? o->GetComponent<RectTransform>() : nullptr;
    if (!rt) return;
    Vector2 ap = rt->anchoredPosition();
    rt->anchorMin.x = minX;
    rt->anchorMax.x = maxX;
    rt->SetAnchoredPosition(ap);
  };
  place(fillRect.get(), 0, t);
  place(handleRect.get(), t, t);
}

}  // namespace sp
