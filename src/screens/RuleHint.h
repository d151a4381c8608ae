#pragma once
// The rule, said once in few words on the game's first stage (level 1, before a stage is won)
// while the first touch is still being learnt: the party needs at least the boss's number. It
// comes with the play screen, stays through the aim, and fades as the launch goes off, so that
// it is gone before the match's verdict says the same with the numbers. It blocks nothing.
//
// Children (content faults if missing): "Card", the overlay.

#include <limits>

#include "platform/scene/Component.h"
#include "screens/BannerMotion.h"

namespace sp {

class RuleHint : public Component {
  SP_COMPONENT(RuleHint)
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  BannerMotion motion_;
};

}  // namespace sp
