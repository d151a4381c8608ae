#pragma once
// The verdict of a boss match, while the match's two seconds run: both numbers ("4 vs 3") and
// the outcome spelt out ("WIN!" or "TOO WEAK!"), in a banner of its own beside the gauges,
// which stay where they are. It appears when a launch has met the boss and blocks nothing.
//
// Children (content faults if missing): "Card", shown while the banner is up; "Card/Score", the
// label that gets the numbers; "Card/Win" and "Card/TooWeak", the verdicts, one shown at a time.

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "screens/BannerMotion.h"

namespace sp {

class PlayerController;
class SceneObject;
class Text;

class ClashBanner : public Component {
  SP_COMPONENT(ClashBanner)
 public:
  // As long as the won or lost match waits before it moves on.
  static constexpr float kSeconds = 2;

  // The numbers as the banner shows them: the party's first.
  static std::string Score(int party, int boss);

  void Awake() override;
  void OnDisable() override;
  void Update() override;

 private:
  BannerMotion motion_;
  Ref<Text> score_;
  Ref<SceneObject> win_;
  Ref<SceneObject> tooWeak_;
  Ref<SceneObject> shownFor_;          // the boss of the match on show; cleared when a launch begins
  Ref<PlayerController> matchPlayer_;  // the player of that match
};

}  // namespace sp
