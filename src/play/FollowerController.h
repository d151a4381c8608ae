#pragma once
// An ally of a stage: it wanders by its move type until the launched party touches it, then
// joins as a follower (Play's ChangeFollower) and runs after the player during every launch,
// recruiting further allies and pushing obstacles on the way.

#include "platform/core/TextForm.h"
#include "platform/core/Vector.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneObject.h"

namespace sp {

class PlayManager;
class CharacterController;
class Animator;
class Collider;
struct ControllerColliderHit;

class FollowerController : public Component {
  SP_COMPONENT(FollowerController)
 public:
  // How an ally wanders before it joins.
  enum class MoveType : int32_t {
    None = 0,        // stands still
    Random = 1,      // drifts, steered by smooth noise
    Vertical = 2,    // along world forward and back
    Horizontal = 3,  // along world right and back
  };

  struct SettingClass {
    int32_t hitPoint = 1;  // authored but not read: a join always brings exactly 1
    int32_t money = 100;   // added when the ally joins
    MoveType moveType = MoveType::None;
    float moveSpeed = 2.5f;    // wandering speed, units per second
    float moveRange = 2.5f;    // one leg of the back-and-forth wandering, units
    RoutineHandle enumerator;  // the wandering or following routine now running
  };

  SettingClass Setting;
  Ref<SceneObject> canvas;  // the main UI root, tagged "GameController"
  Ref<PlayManager> playManager;
  Ref<CharacterController> characterController;
  Ref<Animator> animator;

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnControllerColliderHit(const ControllerColliderHit& hit) override;
  void AuthoredFields(Fields& f) override;

  Routine WanderMove();
  // Runs after `target` (the player) during launches, for as long as it lives.
  Routine FollowMove(Ref<SceneObject> target);
  // Stops the wandering and starts following `target`.
  void ChangeMove(SceneObject* target);

 private:
  // One movement step: (facing × speed + gravity) × frame time through the controller, then
  // "Speed" = speed. The caller waits the frame.
  void Step(float speed);
};

}  // namespace sp

SP_ENUM_NAMES(sp::FollowerController::MoveType, "None", "Random", "Vertical", "Horizontal");
