#pragma once
// "MISSED!" for a moment over the continue offer when the launch ran out before it met the boss
// (a lost match has said its verdict already). It comes with the offer, in the frame the offer
// opens, and holds nothing up: the offer's countdown runs beneath it and its cards are authored
// without press targets, so the offer's buttons take every press.
//
// Children (content faults if missing): "Card", shown while the banner is up.

#include "platform/scene/Component.h"
#include "screens/BannerMotion.h"

namespace sp {

class MissedBanner : public Component {
  SP_COMPONENT(MissedBanner)
 public:
  static constexpr float kSeconds = 1.5f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  BannerMotion motion_;
};

}  // namespace sp
