#include "screens/TutorialProgress.h"

#include "data/MasterData.h"
#include "platform/scene/ComponentRegistry.h"
#include "play/PlayerController.h"
#include "screens/PlayLookup.h"

namespace sp {

SP_REGISTER_COMPONENT(TutorialProgress);

void TutorialProgress::Update() {
  if (MasterData::PlayerClass::tutorialDone) return;
  const PlayManager* manager = CurrentPlayManager();
  if (!manager) return;
  // Followers join only during a launch; the boss met stays recorded until the next launch.
  const PlayerController* player = manager->Status.playerController.get();
  if (!manager->Status.followers.empty() || (player && player->Setting.matchedBoss))
    MasterData::PlayerClass::tutorialDone = true;
}

}  // namespace sp
