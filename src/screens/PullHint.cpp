/*
 * Plays a looping demonstration of the pull until the player presses or the tutorial is done. Each
 * frame Update advances a clock, PoseAt turns the time into a fingertip offset, an opacity and a
 * press amount, and Place lays the hand and the flight line out around the character's screen
 * point. gone_ ends the show, and only OnEnable can lift it. Place uses the hand and markers
 * without testing them, so Awake must have filled them.
 */
#include "screens/PullHint.h"

#include <cmath>
#include <string>

#include "data/MasterData.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Canvas.h"
#include "play/PlayManager.h"
#include "play/PlayerController.h"
#include "play/ScreenPlacement.h"
#include "screens/PlayLookup.h"

namespace sp {

SP_REGISTER_COMPONENT(PullHint);

namespace {

// 0 before `from`, 1 after `to`, a straight line between.
float Ramp(float s, float from, float to) { return Mathf::Clamp01((s - from) / (to - from)); }
float Smooth(float t) { return t * t * (3 - 2 * t); }

}  // namespace

// Works from the time alone, so the same second gives the same pose. At 0.95 s half of the pull
// ramp has run, Smooth leaves it at 0.5, and the tip is (35, -185). From 2.1 s to the cycle's end
// alpha is 0, which makes the pause.
PullHint::Pose PullHint::PoseAt(float seconds) {
  float s = std::fmod(seconds, kCycleSeconds);
  // fmod keeps the sign of its first argument: -0.6 stays -0.6 and becomes 2.0 here.
  if (s < 0) s += kCycleSeconds;
  const float appear = Ramp(s, 0, 0.3f), press = Ramp(s, 0.3f, 0.5f), lift = Ramp(s, 1.8f, 2.1f);
  Pose p;
  p.pulled = Smooth(Ramp(s, 0.5f, 1.4f));
  p.alpha = appear * (1 - lift);
  p.press = press * (1 - lift);
  p.tip = kPressAt + (kPullTo - kPressAt) * p.pulled;
  return p;
}

void PullHint::Awake() {
  SceneObject& self = gameObject();
  hand_ = &self.Child("Hand");
  for (int i = 1; i < kMarkers; ++i) markers_.emplace_back(&self.Child("Dot" + std::to_string(i)));
  markers_.emplace_back(&self.Child("Arrow"));
  fade_ = FadeGroup(self);
}

void PullHint::OnEnable() {
  seconds_ = 0;
  gone_ = MasterData::PlayerClass::tutorialDone;
  Show(false);
}

void PullHint::Update() {
  // A press anywhere ends it for this visit of the screen: the player has found the way in.
  if (!gone_ && (MasterData::PlayerClass::tutorialDone || Input::GetPointerDown())) {
    gone_ = true;
    Show(false);
  }
  if (gone_) return;
  PlayManager* manager = CurrentPlayManager();
  PlayerController* player = manager ? manager->Status.playerController.get() : nullptr;
  if (!player) {
    Show(false);
    return;
  }
  seconds_ += Time::DeltaTime();
  Place(*player, PoseAt(seconds_));
}

// Showing turns on the hand alone; Place decides how many markers appear. Hiding turns off both.
void PullHint::Show(bool shown) {
  if (hand_) hand_->SetActive(shown);
  for (const Ref<SceneObject>& m : markers_)
    if (m && !shown) m->SetActive(false);
}

void PullHint::Place(PlayerController& player, const Pose& pose) {
  const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  const Vector3 feet = player.transform().position();
  const Vector3 origin = ScreenPlacement::WorldToScreen(feet);
  // The pose is in reference pixels: at a canvas scale of 2, (70, -40) lands 140 pixels right of
  // the feet and 80 below.
  const Vector2 tip{origin.x + pose.tip.x * scale, origin.y + pose.tip.y * scale};

  Show(true);
  fade_.SetAlpha(pose.alpha);
  hand_->transform().SetPosition({tip.x, tip.y, 0});
  const float size = 1 - 0.14f * pose.press;  // pressed: a little smaller, as a finger on glass
  hand_->transform().SetLocalScale({size, size, 1});

  // The flight line the pull gives, as the aim reads it: from the finger towards the character.
  Vector2 drag{origin.x - tip.x, origin.y - tip.y};
  const float length = std::sqrt(drag.x * drag.x + drag.y * drag.y);
  // Screen up becomes world forward. A drag of a pixel or less has no usable direction and would
  // risk a division by zero.
  const Vector3 direction = length > 1 ? Vector3(drag.x / length, 0, drag.y / length) : Vector3::Forward();
  const float height = player.characterController ? player.characterController->height : 1;
  const Vector3 middle = feet + Vector3(0, height / 2, 0);
  // The 0.01 keeps rounding noise from adding a marker early: pulled 0.4 gives ceil(1.99) = 2, and
  // 0.5 gives ceil(2.49) = 3.
  const int shown = pose.press > 0.5f ? static_cast<int>(std::ceil(pose.pulled * kMarkers - 0.01f)) : 0;
  Vector3 previous = ScreenPlacement::WorldToScreen(middle);
  for (int i = 0; i < kMarkers; ++i) {
    SceneObject& marker = *markers_[static_cast<size_t>(i)];
    marker.SetActive(i < shown);
    const Vector3 s = ScreenPlacement::WorldToScreen(middle + direction * static_cast<float>(i + 1));
    marker.transform().SetPosition({s.x, s.y, 0});
    if (i == kMarkers - 1) {
      // The arrow's picture points up the screen; turn it along the line's last step.
      const float degrees = std::atan2(s.y - previous.y, s.x - previous.x) * Mathf::Rad2Deg - 90;
      // A step straight up gives 90 - 90 = 0, no turn.
      marker.transform().SetLocalEulerAngles({0, 0, degrees});
    }
    previous = s;
  }
}

}  // namespace sp
