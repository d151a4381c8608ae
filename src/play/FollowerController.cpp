/*
 * Moves a character with one coroutine at a time: Start runs the wander pattern chosen by
 * moveType, and ChangeMove replaces it with following a player. Setting.enumerator holds the
 * running routine so that it can be stopped. Movement goes through Step, which relies on the
 * controller and animator found in Awake. The contact callbacks report to PlayManager, and only
 * during a shot and for an object tagged "Follower".
 */
#include "play/FollowerController.h"

#include "platform/anim/Animator.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scene.h"
#include "play/PlayManager.h"
#include "play/PlayerController.h"

namespace sp {

SP_REGISTER_COMPONENT(FollowerController);

void FollowerController::AuthoredFields(Fields& f) {
  f.Group("Setting", [&] {
    f.Field("hitPoint", Setting.hitPoint);
    f.Field("money", Setting.money);
    f.Field("moveType", Setting.moveType);
    f.Field("moveSpeed", Setting.moveSpeed);
    f.Field("moveRange", Setting.moveRange);
  });
}

void FollowerController::Awake() {
  SceneObject* root = FindWithTag("GameController");
  if (!root) throw ContentError("no active object tagged \"GameController\"");
  canvas = root;
  playManager = &root->Require<PlayManager>();
  characterController = &gameObject().Require<CharacterController>();
  // Inactive ones included: the children of a new object are not yet active during its Awake.
  animator = gameObject().GetComponentInChildren<Animator>(true);
}

void FollowerController::Start() { Setting.enumerator = StartRoutine(WanderMove()); }

void FollowerController::Step(float speed) {
  const float dt = Time::DeltaTime();
  // Gravity is added as a steady velocity and does not build up from step to step: at −10 and a dt
  // of 0.02, each step asks for a drop of 0.2.
  characterController->Move((transform().forward() * speed + Physics::gravity()) * dt);
  if (animator) animator->SetFloat("Speed", speed);
}

Routine FollowerController::WanderMove() {
  Log::Write("WanderMove");
  switch (Setting.moveType) {
    case MoveType::None:
      co_return;
    case MoveType::Random: {
      const float sx = Random::Value() * 256;
      // This draw still advances the random sequence; without it sz and the draws after it would
      // change.
      [[maybe_unused]] const float sy = Random::Value() * 256;
      const float sz = Random::Value() * 256;
      for (;;) {
        const float t = Time::TimeAsFloat() * 0.25f;
        // Noise lies around 0.5, so subtracting 0.5 lets the heading point either way on both
        // axes: samples 0.7 and 0.4 give (0.2, 0, −0.1). Time moves slowly through the noise, so
        // the heading turns smoothly.
        transform().SetForward(Vector3::Right() * (Mathf::PerlinNoise(t, sx) - 0.5f) +
                               Vector3::Forward() * (Mathf::PerlinNoise(t, sz) - 0.5f));
        Step(Setting.moveSpeed);
        co_yield NextFrame;
      }
    }
    case MoveType::Vertical:
    case MoveType::Horizontal: {
      // Seconds per leg: range 3 at speed 2 gives 1.5, which at a dt of 0.5 makes 4 steps (timer
      // 1.5, 1, 0.5, 0). A positive range at speed 0 gives infinity, so the first leg never ends.
      const float duration = Setting.moveRange / Setting.moveSpeed;
      // A leg without a non-negative duration (a negative range, or 0 ÷ 0) would take no step
      // and so never wait: such an ally stands still instead of spinning within the frame.
      if (!(duration >= 0)) co_return;
      const bool vertical = Setting.moveType == MoveType::Vertical;
      const Vector3 out = vertical ? Vector3::Forward() : Vector3::Right();
      for (;;) {
        for (const Vector3 facing : {out, -out}) {
          transform().SetForward(facing);
          // The timer is tested before each step: (duration ÷ dt, rounded down) + 1 steps.
          for (float timer = duration; timer >= 0;) {
            Step(Setting.moveSpeed);
            // Subtracted before the yield, so the timer uses the same frame's dt as the step.
            timer -= Time::DeltaTime();
            co_yield NextFrame;
          }
        }
      }
    }
  }
}

void FollowerController::ChangeMove(SceneObject* target) {
  Log::Call("ChangeMove", target);
  // The old routine must stop first, or both would turn and move the character in the same frame.
  StopRoutine(Setting.enumerator);
  Setting.enumerator = StartRoutine(FollowMove(target));
}

Routine FollowerController::FollowMove(Ref<SceneObject> target) {
  Log::Call("FollowMove", target);
  // Runs before the loop's checks, so the target must exist and carry a PlayerController when
  // following begins.
  Ref<PlayerController> player = &target->Require<PlayerController>();
  for (;;) {
    if (!player || !playManager) co_return;  // the stage has gone
    const Transform& t = player->transform();
    // The gap of 1 includes height, although the heading below is level.
    if (playManager->Status.shooting && Vector3::Distance(transform().position(), t.position()) >= 1) {
      Vector3 d = t.position() - transform().position();
      d.y = 0;
      // Blends the direction to the player with the player's own heading: (1, 0, 0) and (0, 0, 1)
      // give a diagonal.
      transform().SetForward(d.Normalized() + t.forward());
      Step(player->Setting.moveSpeed);
    }
    // Also set in frames without a step, so the animator keeps the player's speed while the
    // follower waits.
    if (animator) animator->SetFloat("Speed", player->Setting.moveSpeed);
    co_yield NextFrame;
  }
}

void FollowerController::OnTriggerEnter(Collider& other) {
  if (playManager->Status.shooting && gameObject().CompareTag("Follower") &&
      other.gameObject().CompareTag("Ally"))
    playManager->ChangeFollower(&other.gameObject());
}

// The hit object is tested for null before its tag is read.
void FollowerController::OnControllerColliderHit(const ControllerColliderHit& hit) {
  if (playManager->Status.shooting && gameObject().CompareTag("Follower") && hit.gameObject &&
      hit.gameObject->CompareTag("Obstacle"))
    playManager->BlowObstacle(hit);
}

}  // namespace sp
