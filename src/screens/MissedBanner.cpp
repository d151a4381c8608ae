#include "screens/MissedBanner.h"

#include "platform/core/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "play/PlayerController.h"
#include "screens/PlayLookup.h"

namespace sp {

SP_REGISTER_COMPONENT(MissedBanner);

void MissedBanner::Awake() {
  motion_ = BannerMotion(gameObject().Child("Card"));
  motion_.Hide();
}

void MissedBanner::OnEnable() {
  // A launch that met the boss keeps it until the next launch begins.
  const PlayManager* manager = CurrentPlayManager();
  const PlayerController* player = manager ? manager->Status.playerController.get() : nullptr;
  if (player && !player->Setting.matchedBoss) motion_.Begin(kSeconds);
}

void MissedBanner::OnDisable() { motion_.Hide(); }

void MissedBanner::Update() { motion_.Step(Time::DeltaTime()); }

}  // namespace sp
