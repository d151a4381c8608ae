#pragma once
// A stage begins with its number in the level ("STAGE 3 / 5") for a moment: when the play screen
// opens, and each time a won match has set up the next stage; it fades as soon as a launch is
// off. It blocks nothing.
//
// Children (content faults if missing): "Card", shown while the banner is up, with the label
// "Card/Number" that gets the stage's number and the level's count; the word above it is the
// authored text of its own label.

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "screens/BannerMotion.h"

namespace sp {

class PlayerController;
class Text;

class StageBanner : public Component {
  SP_COMPONENT(StageBanner)
 public:
  static constexpr float kSeconds = 1.4f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Begin();

  BannerMotion motion_;
  Ref<Text> number_;
  Ref<PlayerController> shownFor_;  // the player of the stage the banner last showed
};

}  // namespace sp
