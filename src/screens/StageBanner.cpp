#include "screens/StageBanner.h"

#include <string>

#include "data/MasterData.h"
#include "platform/core/TextForm.h"
#include "platform/core/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Text.h"
#include "play/PlayerController.h"
#include "screens/PlayLookup.h"

namespace sp {

SP_REGISTER_COMPONENT(StageBanner);

void StageBanner::Awake() {
  SceneObject& card = gameObject().Child("Card");
  number_ = &card.Child("Number").Require<Text>();
  motion_ = BannerMotion(card);
  motion_.Hide();
}

void StageBanner::OnEnable() { Begin(); }

void StageBanner::OnDisable() {
  motion_.Hide();
  shownFor_ = nullptr;
}

void StageBanner::Update() {
  // A won match replaces the stage, and with it the player.
  const PlayManager* manager = CurrentPlayManager();
  if (manager && manager->Status.playerController.get() != shownFor_.get()) Begin();
  // Gone once the launch is off: the field is the player's to watch.
  if (manager && manager->Status.shooting) motion_.End();
  motion_.Step(Time::DeltaTime());
}

void StageBanner::Begin() {
  const PlayManager* manager = CurrentPlayManager();
  if (!manager) return;
  shownFor_ = manager->Status.playerController;
  const int stage = manager->Status.processNum + 1;
  number_->SetText(ToText(stage) + " / " + ToText(MasterData::SettingClass::levelStageNum));
  motion_.Begin(kSeconds);
}

}  // namespace sp
