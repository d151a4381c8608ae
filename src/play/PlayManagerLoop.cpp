// The play loop and the aim of PlayManager.
#include "data/MasterData.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "play/AimPreview.h"
#include "play/PlayManager.h"
#include "play/PlayerController.h"

namespace sp {

namespace {
Vector2 PointerPosition() {
  Vector3 p = Input::pointerPosition();
  return {p.x, p.y};
}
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

  // Held: redraw the preview every frame.
  while (Input::GetPointer()) {
    preview.Hold(playerController->transform(), PointerPosition());
    co_yield NextFrame;
    if (!playerController) co_return;  // the stage went away under the finger
  }

  // Released in this frame, or (neither held nor released) in a later one.
  while (!Input::GetPointerUp()) co_yield NextFrame;
  preview.Clear();
  if (!playerController) co_return;
  co_yield StartRoutine(playerController->ShotPlayer(preview.direction()));
}

}  // namespace sp
