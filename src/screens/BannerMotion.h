#pragma once
// How the screens' banners come and go: the card pops in (a little past its size and back, a
// quarter of a second), stays, and fades out over its last 0.3 seconds; then it is hidden. It
// blocks nothing: the cards are authored without press targets.

#include <algorithm>

#include "platform/scene/Object.h"
#include "platform/scene/SceneObject.h"
#include "screens/FadeGroup.h"

namespace sp {

class BannerMotion {
 public:
  static constexpr float kPopSeconds = 0.25f;
  static constexpr float kFadeSeconds = 0.3f;

  BannerMotion() = default;
  explicit BannerMotion(SceneObject& card) : card_(&card), fade_(card) {}

  // Shows the card for `seconds`, from the start of its pop.
  void Begin(float seconds) {
    duration_ = seconds;
    elapsed_ = 0;
    if (card_) card_->SetActive(true);
    Step(0);
  }
  // Moves the motion on by `dt` seconds.
  void Step(float dt) {
    if (!Showing()) return;
    elapsed_ += dt;
    if (elapsed_ >= duration_) {
      Hide();
      return;
    }
    const float t = elapsed_ / kPopSeconds;
    // Up to 1.1 at two thirds of the pop, then settling on 1.
    const float size = t >= 1 ? 1 : t < 0.66f ? 0.6f + 0.5f * t / 0.66f : 1.1f - 0.1f * (t - 0.66f) / 0.34f;
    card_->transform().SetLocalScale({size, size, 1});
    const float left = duration_ - elapsed_;
    fade_.SetAlpha(left < kFadeSeconds ? left / kFadeSeconds : 1);
  }
  // Fades out from now (if it is up and not fading already).
  void End() {
    if (Showing()) duration_ = std::min(duration_, elapsed_ + kFadeSeconds);
  }
  void Hide() {
    duration_ = 0;
    if (card_) card_->SetActive(false);
  }
  bool Showing() const { return card_ && duration_ > 0; }

 private:
  Ref<SceneObject> card_;
  FadeGroup fade_;
  float duration_ = 0;
  float elapsed_ = 0;
};

}  // namespace sp
