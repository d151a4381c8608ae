#pragma once
// Brings a UI element in with one of the toolkit's appear motions (SystemFunc::UiActivate)
// each time it is shown: the banner that pops up, the clear title that grows in.

#include "platform/scene/Component.h"
#include "toolkit/SystemFunc.h"

namespace sp {

class UiAppear : public Component {
  SP_COMPONENT(UiAppear)
 public:
  SystemFunc::UiActivateType activateType = SystemFunc::UiActivateType::Scale;  // authored

  void OnEnable() override;
  void AuthoredFields(Fields& f) override;
};

}  // namespace sp
