#pragma once
// Sits on the root of a house ad's overlay and runs the service's pause hook after every
// frame's per-frame work, so that nothing the game does in its Update (the settings write the
// time scale every frame) lets play run on under the ad. Made in code only; the hook captures
// the service, which destroys the overlay before it goes away itself.

#include <functional>

#include "platform/scene/Component.h"

namespace sp {

class HouseAdOverlay final : public Component {
  SP_COMPONENT(HouseAdOverlay)
 public:
  std::function<void()> afterFrame;
  void LateUpdate() override {
    if (afterFrame) afterFrame();
  }
};

}  // namespace sp
