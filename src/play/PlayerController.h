#pragma once
// The player character of a stage (the object tagged "Player" in each stage template): its start
// position and hit-point gauge, the launch (a slide along its facing that slows down linearly
// until it stops or meets the boss), the wall bounce, the contact rules, and the boss match with
// its win and loss.

#include "platform/core/Vector.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneObject.h"

namespace sp {

class PlayManager;
class CharacterController;
class SphereCollider;
class Animator;
class Collider;
struct ControllerColliderHit;

class PlayerController : public Component {
  SP_COMPONENT(PlayerController)
 public:
  struct SettingClass {
    Vector3 startPosition;         // where every play starts (recorded before the first frame)
    float moveSpeed = 0;           // current launch speed, units per second; 0 between launches
    Ref<SceneObject> hitGage;      // the hit-point gauge ("Ui/PlayerGage") under the canvas
    Ref<SceneObject> matchedBoss;  // the boss met during the current launch, if any
  };

  Ref<SceneObject> canvas;  // the main UI root, tagged "GameController"
  Ref<SceneObject> play;    // its child "Play"
  Ref<SceneObject> basis;   // its child "Basis"
  Ref<PlayManager> playManager;
  Ref<CharacterController> characterController;
  Ref<Animator> _animator;
  Ref<SphereCollider> sphereCollider;  // looked up for the content; nothing reads it
  SettingClass Setting;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider& other) override;
  void OnControllerColliderHit(const ControllerColliderHit& hit) override;

  // The launch along the player's facing (the aim has turned it already; `direction` is only
  // logged). Started on the PlayManager, which waits for it.
  Routine ShotPlayer(Vector3 direction);
  // The boss match against `target` (the boss): effects, then the win or the loss. Started on
  // the PlayManager, which waits for it.
  Routine MatchBoss(Ref<SceneObject> target);

 private:
  void HitWall(const ControllerColliderHit& hit);
  Routine WinMatch(Ref<SceneObject> target);
  Routine LoseMatch(Ref<SceneObject> target);
};

}  // namespace sp
