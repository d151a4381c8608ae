/*
 * On enabling, starts the card with no practical end if the first stage is still being learnt; a
 * launch then gives it one.
 */
#include "screens/RuleHint.h"

#include "data/MasterData.h"
#include "platform/core/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "screens/PlayLookup.h"

namespace sp {

SP_REGISTER_COMPONENT(RuleHint);

void RuleHint::Awake() {
  motion_ = BannerMotion(gameObject().Child("Card"));
  motion_.Hide();
}

void RuleHint::OnEnable() {
  const PlayManager* manager = CurrentPlayManager();
  const bool firstStage = manager && MasterData::PlayerClass::level == 1 && manager->Status.processNum == 0;
  if (firstStage && !MasterData::PlayerClass::tutorialDone)
    motion_.Begin(std::numeric_limits<float>::max());  // until the launch goes off
}

void RuleHint::OnDisable() { motion_.Hide(); }

void RuleHint::Update() {
  const PlayManager* manager = CurrentPlayManager();
  // Repeated calls keep the first end: at 5 s it becomes 5.3, and at 5.1 the smaller of 5.3 and
  // 5.4 stays.
  if (manager && manager->Status.shooting) motion_.End();
  motion_.Step(Time::DeltaTime());
}

}  // namespace sp
