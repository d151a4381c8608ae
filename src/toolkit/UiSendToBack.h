#pragma once
// Puts its UI object behind its siblings as it is made, so an effect dropped onto a screen is
// drawn under that screen's texts and pictures (the level-cleared confetti falls behind "LEVEL
// CLEAR!"). The object stays where it was placed; only its drawing order changes.

#include "platform/scene/Component.h"

namespace sp {

class UiSendToBack : public Component {
  SP_COMPONENT(UiSendToBack)
 public:
  void Awake() override;
};

}  // namespace sp
