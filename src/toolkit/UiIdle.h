#pragma once
// Keeps a UI element in one of the toolkit's idle motions (SystemFunc::UiStandby) whenever it is
// shown: the pulsing "tap to play", a blinking hint. Each time the element becomes active the
// motion starts from the element's look at that moment.

#include "platform/scene/Component.h"
#include "toolkit/SystemFunc.h"

namespace sp {

class UiIdle : public Component {
  SP_COMPONENT(UiIdle)
 public:
  SystemFunc::UiStandbyType standbyType = SystemFunc::UiStandbyType::Expand;  // authored

  void OnEnable() override;
  void AuthoredFields(Fields& f) override;
};

}  // namespace sp
