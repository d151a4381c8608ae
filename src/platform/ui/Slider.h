#pragma once
// A slider: a value kept within its range. Its fill (a child stretched from the left edge to the
// value) and its handle (a child placed at the value) follow the value as it is set.

#include "platform/scene/Component.h"

namespace sp {

class SceneObject;

class Slider : public Component {
  SP_COMPONENT(Slider)
 public:
  float minValue = 0;
  float maxValue = 1;
  // Optional: objects with a RectTransform whose anchors follow the value.
  Ref<SceneObject> fillRect;
  Ref<SceneObject> handleRect;

  float value() const { return value_; }
  void SetValue(float v);
  // The value's place in the range, 0 to 1 (0 for an empty range).
  float normalizedValue() const;

  void Awake() override { UpdateVisuals(); }
  void AuthoredFields(Fields& f) override;

 private:
  void UpdateVisuals();
  float value_ = 0;
};

}  // namespace sp
