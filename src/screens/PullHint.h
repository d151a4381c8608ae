#pragma once
// The first touch. A new player reads "pull back to play", but a press anywhere is also the aim's
// press, and a tap would launch the character straight down the screen. So, on the start screen,
// until a launch has met an ally or the boss (MasterData::PlayerClass::tutorialDone), a hand shows
// the pull: it presses beside the character, drags down and away while the flight line's dots
// come out ahead of the character, and lifts; over and over, gone at the first press. None of its
// pictures catch a press.
//
// Children (looked up on creation, content faults if missing): "Hand", an image whose pivot is
// the fingertip; "Dot1" … "Dot4" and "Arrow", the flight line it draws, placed through the main
// camera ahead of the character along the aim that the fingertip gives.

#include <vector>

#include "platform/core/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "screens/FadeGroup.h"

namespace sp {

class PlayerController;
class SceneObject;

class PullHint : public Component {
  SP_COMPONENT(PullHint)
 public:
  static constexpr float kCycleSeconds = 2.6f;  // one press, pull and lift, and a pause
  static constexpr int kMarkers = 5;            // the dots and the arrow

  // Where the hand is `seconds` into a cycle. Offsets in reference pixels (the canvas scaler's)
  // from the character's screen point.
  struct Pose {
    Vector2 tip;       // the fingertip
    float alpha = 0;   // 0 gone … 1 shown
    float press = 0;   // 0 lifted … 1 pressed on the screen
    float pulled = 0;  // how much of the pull is done, 0 … 1
  };
  static Pose PoseAt(float seconds);
  // Where the press begins and where the pull ends.
  static constexpr Vector2 kPressAt{70, -40};
  static constexpr Vector2 kPullTo{0, -330};

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Show(bool shown);
  void Place(PlayerController& player, const Pose& pose);

  Ref<SceneObject> hand_;
  std::vector<Ref<SceneObject>> markers_;  // the dots, then the arrow
  FadeGroup fade_;
  float seconds_ = 0;
  bool gone_ = false;
};

}  // namespace sp
