#pragma once
// A slider: a value kept within its range.

#include "platform/scene/Component.h"

namespace sp {

class Slider : public Component {
  SP_COMPONENT(Slider)
 public:
  float minValue = 0;
  float maxValue = 1;
  float value() const { return value_; }
  void SetValue(float v) { value_ = v < minValue ? minValue : (v > maxValue ? maxValue : v); }
  void AuthoredFields(Fields& f) override;

 private:
  float value_ = 0;
};

}  // namespace sp
