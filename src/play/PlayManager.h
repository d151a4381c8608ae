#pragma once
// The stage attempt in progress: the play state that the player, follower and boss components
// share, the level and stage set-up, the hit-point and money gains with their pop-ups, the
// follower conversion, the obstacle push, the play loop and the aim.
//
// It sits on the main UI root (tagged "GameController") beside the screen flow. The play loop,
// the aim, the launch, the boss match and the pop-ups all run as routines of this component, so
// they live on when a stage is replaced; what runs on the stage's own objects ends with it.

#include <vector>

#include "platform/core/TextForm.h"
#include "platform/core/Vector.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneObject.h"

namespace sp {

class PlayerController;
class SceneKeeper;
struct ControllerColliderHit;

class PlayManager : public Component {
  SP_COMPONENT(PlayManager)
 public:
  // The outcome of the stage attempt.
  enum class ConditionType : int32_t {
    Play = 0,     // under way: the loop keeps aiming and launching
    Success = 1,  // the boss match of the level's last stage was won
    Failure = 2,  // a launch ended without the boss, or the match was lost
  };

  // The play state. It holds references only; the scene owns what they point at.
  struct StatusClass {
    ConditionType conditionType = ConditionType::Play;
    Ref<PlayerController> playerController;   // the current stage's player
    int32_t processNum = 0;                   // stages won in the current level
    int32_t hitPoint = 0;                     // the party's hit points
    std::vector<Ref<SceneObject>> followers;  // in the order they joined
    bool shooting = false;                    // a launch is under way: gates every contact rule
    Ref<SceneObject> hitEffect;               // the latest obstacle-hit effect
  };

  Ref<SceneObject> play;         // the child "Play": the UI shown during play
  Ref<SceneObject> basis;        // the child "Basis": level labels, progress gauge, money
  Ref<SceneKeeper> sceneKeeper;  // the screen flow on the same object, set by it (none in bare test scenes)
  StatusClass Status;

  void Awake() override;

  // ---- level and stage ----
  // Shows level `num` and the next one, and empties the level's progress.
  void LevelIntialize(int32_t num);
  // Replaces the current stage with the template "Stage/Stage<num>"; numbers beyond the authored
  // templates pick one of them at random, anew at every call. Hit points 1, no followers.
  void StageInitialize(int32_t num);

  // ---- gains ----
  // Adds `num` hit points; `position` is the screen point (pixels) of the character that brought
  // them, where the "+num" label rises from.
  void GetHitPoint(int32_t num, Vector3 position);
  // Adds `num` to the stored money (saved by the screen flow) and flies a money label to the
  // counter, which shows the new total when it arrives.
  void GetMoney(int32_t num);

  // ---- contacts ----
  // Turns the ally `target` into a follower of the current player.
  void ChangeFollower(SceneObject* target);
  // Pushes the obstacle that a character's sweep ran into, harder the faster the launch, and
  // replaces the previous obstacle-hit effect with one at the contact.
  void BlowObstacle(const ControllerColliderHit& hit);

  // ---- the loop ----
  // Resets the party, then aims, launches and matches until the attempt has an outcome in
  // Status.conditionType. Started by the screen flow, which waits for it.
  Routine PlayGame();

 private:
  void GameInitialize();
  Routine DisplayHitGage(int32_t num, Vector3 position);
  Routine DisplayPrice(int32_t num);
  Routine AimOperation(Ref<PlayerController> playerController);
};

}  // namespace sp

SP_ENUM_NAMES(sp::PlayManager::ConditionType, "Play", "Success", "Failure");
