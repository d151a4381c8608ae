// The play loop and the aim of PlayManager.
#include <algorithm>

#include "data/MasterData.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "play/AimPreview.h"
#include "play/PlayManager.h"
#include "play/PlayerController.h"
#include "services/SoundPlayer.h"

namespace sp {

namespace {
Vector2 PointerPosition() {
  Vector3 p = Input::pointerPosition();
  return {p.x, p.y};
}
// Dots of the pull trail at which a pull sounds its strongest: a pull from the player at its start
// down to the bottom of the screen.
constexpr float kFullPullDots = 4;
}  // namespace

Routine PlayManager::PlayGame() {
  Log::Write("PlayGame");
  GameInitialize();
  Status.conditionType = ConditionType::Play;
  while (Status.conditionType == ConditionType::Play) {
    co_yield StartRoutine(AimOperation(Status.playerController));
    // A won match replaces the stage, so the player is read afresh on every pass.
    PlayerController* player = Status.playerController.get();
    if (player && player->Setting.matchedBoss) {
      co_yield StartRoutine(player->MatchBoss(player->Setting.matchedBoss));
    } else {
      SoundPlayer::Play("Lose");  // the slide ran out before the boss
      Status.conditionType = ConditionType::Failure;
    }
  }
}

Routine PlayManager::AimOperation(Ref<PlayerController> playerController) {
  Log::Call("AimOperation", playerController.get());
  AimPreview preview;

  // Any press on the screen counts.
  while (!Input::GetPointerDown()) co_yield NextFrame;

  preview.Begin(MasterData::SettingClass::flowLinePoints, *playerController->characterController);

  // Held: redraw the preview every frame. The band creaks at every dot the pull gains, a step
  // higher each time.
  size_t pulled = 0;
  while (Input::GetPointer()) {
    preview.Hold(playerController->transform(), PointerPosition());
    const size_t dots = preview.backOrbits().size();
    if (dots > pulled) SoundPlayer::Play("Pull", SoundPlayer::ScaleStep(static_cast<int>(dots) - 1));
    pulled = dots;
    co_yield NextFrame;
    if (!playerController) co_return;  // the stage went away under the finger
  }

  // Released in this frame, or (neither held nor released) in a later one.
  while (!Input::GetPointerUp()) co_yield NextFrame;
  preview.Clear();
  if (!playerController) co_return;
  // The launch's speed is always the same; its whoosh tells how hard the band was pulled.
  const float strength = std::min(static_cast<float>(pulled) / kFullPullDots, 1.0f);
  SoundPlayer::Play("Launch", 0.8f + 0.4f * strength, 0.45f + 0.55f * strength);
  co_yield StartRoutine(playerController->ShotPlayer(preview.direction()));
}

}  // namespace sp
