/*
 * Hands the launch state, follower count and pointer to the pace each frame, then applies its
 * answer to the engine and the card.
 */
#include "screens/FastForwardSign.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "screens/PlayLookup.h"

namespace sp {

SP_REGISTER_COMPONENT(FastForwardSign);

void FastForwardSign::Awake() {
  card_ = &gameObject().Child("Card");
  card_->SetActive(false);
}

void FastForwardSign::OnDisable() {
  pace_ = LaunchPace();
  // The setting is the engine's and LateUpdate stops with this component, so a fast value would
  // otherwise outlive it.
  Time::SetFramesPerDraw(1);
  if (card_) card_->SetActive(false);
}

void FastForwardSign::LateUpdate() {
  const PlayManager* manager = CurrentPlayManager();
  const bool launching = manager && manager->Status.shooting;
  pace_.Step(launching, launching ? manager->Status.followers.size() : 0, Input::GetPointer(),
             Time::DeltaTime());
  Time::SetFramesPerDraw(pace_.FramesPerDraw());
  if (card_->activeSelf() != pace_.Fast()) card_->SetActive(pace_.Fast());
}

}  // namespace sp
