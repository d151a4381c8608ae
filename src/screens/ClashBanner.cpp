#include "screens/ClashBanner.h"

#include <string>

#include "platform/core/TextForm.h"
#include "platform/core/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Text.h"
#include "play/BossController.h"
#include "play/PlayerController.h"
#include "screens/PlayLookup.h"

namespace sp {

SP_REGISTER_COMPONENT(ClashBanner);

std::string ClashBanner::Score(int party, int boss) { return ToText(party) + " vs " + ToText(boss); }

void ClashBanner::Awake() {
  SceneObject& card = gameObject().Child("Card");
  score_ = &card.Child("Score").Require<Text>();
  win_ = &card.Child("Win");
  tooWeak_ = &card.Child("TooWeak");
  motion_ = BannerMotion(card);
  motion_.Hide();
}

void ClashBanner::OnDisable() {
  motion_.Hide();
  shownFor_ = nullptr;
}

void ClashBanner::Update() {
  const PlayManager* manager = CurrentPlayManager();
  PlayerController* player = manager ? manager->Status.playerController.get() : nullptr;
  SceneObject* boss = player ? player->Setting.matchedBoss.get() : nullptr;
  if (!boss) {
    shownFor_ = nullptr;  // a launch under way, or none yet
    // A won match has set up the next stage: its own banner takes over.
    if (player != matchPlayer_.get()) motion_.Hide();
  } else if (boss != shownFor_.get()) {
    // The launch has just met the boss: the match compares these two, a tie being a win.
    shownFor_ = boss;
    matchPlayer_ = player;
    const int party = manager->Status.hitPoint;
    const BossController* b = boss->GetComponent<BossController>();
    const int against = b ? b->Setting.hitPoint : 0;
    score_->SetText(Score(party, against));
    win_->SetActive(party >= against);
    tooWeak_->SetActive(party < against);
    motion_.Begin(kSeconds);
    return;
  }
  motion_.Step(Time::DeltaTime());
}

}  // namespace sp
