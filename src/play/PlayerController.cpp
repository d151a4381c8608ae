#include "play/PlayerController.h"

#include <algorithm>
#include <string>

#include "data/MasterData.h"
#include "platform/anim/Animator.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "play/BossController.h"
#include "play/PlayManager.h"
#include "play/ScreenPlacement.h"
#include "services/DeviceFunc.h"
#include "services/SoundPlayer.h"
#include "toolkit/SystemFunc.h"

namespace sp {

SP_REGISTER_COMPONENT(PlayerController);

namespace {

SceneObject& RequireTagged(std::string_view tag) {
  if (SceneObject* o = FindWithTag(tag)) return *o;
  throw ContentError("no active object tagged \"" + std::string(tag) + "\"");
}

void SetTrigger(SceneObject* o, std::string_view trigger) {
  if (!o) return;
  if (Animator* a = o->GetComponentInChildren<Animator>()) a->SetTrigger(trigger);
}

void SetFirstText(SceneObject& o, int value) {
  if (Text* t = o.GetComponentInChildren<Text>(true)) t->SetText(ToText(value));
}

}  // namespace

void PlayerController::Awake() {
  canvas = &RequireTagged("GameController");
  play = &canvas->Child("Play");
  basis = &canvas->Child("Basis");
  playManager = &canvas->Require<PlayManager>();
  characterController = &gameObject().Require<CharacterController>();
  // Inactive ones included: the children of a new object are not yet active during its Awake.
  _animator = gameObject().GetComponentInChildren<Animator>(true);
  sphereCollider = gameObject().GetComponent<SphereCollider>();
}

void PlayerController::Start() {
  Setting.startPosition = transform().position();
  SceneObject* gauge = Instantiate("Ui/PlayerGage", canvas.get());
  Setting.hitGage = gauge;
  SetFirstText(*gauge, playManager->Status.hitPoint);
  gauge->SetAsFirstSibling();  // drawn behind the other UI
}

void PlayerController::Update() {
  if (SceneObject* gauge = Setting.hitGage.get()) ScreenPlacement::PlaceGauge(*gauge, transform().position());
}

void PlayerController::OnDestroy() { Destroy(Setting.hitGage.get()); }

// ---------------------------------------------------------------------------------------------
// The launch and its contacts

Routine PlayerController::ShotPlayer(Vector3 direction) {
  Log::Call("ShotPlayer", direction);
  // This routine runs on the PlayManager: everything it holds is re-checked after each wait.
  Ref<PlayerController> self = this;
  Ref<PlayManager> manager = playManager;
  Setting.matchedBoss.Reset();
  manager->Status.shooting = true;
  Setting.moveSpeed = MasterData::SettingClass::shotSpeed;
  while (Setting.moveSpeed > 0) {
    const float dt = Time::DeltaTime();
    Setting.moveSpeed -= MasterData::SettingClass::deceleration * dt;
    // Gravity is a constant downward velocity here, not an accumulated fall. The contacts of
    // this move are handled inside it, so a wall turns the facing before the next frame.
    characterController->Move((transform().forward() * Setting.moveSpeed + Physics::gravity()) * dt);
    if (!self) break;
    if (_animator) _animator->SetFloat("Speed", Setting.moveSpeed);
    if (Setting.matchedBoss) break;
    co_yield NextFrame;
    if (!self) break;
  }
  if (manager) manager->Status.shooting = false;
  if (!self) co_return;
  Setting.moveSpeed = 0;
  if (_animator) _animator->SetFloat("Speed", 0);
}

void PlayerController::OnTriggerEnter(Collider& other) {
  if (!playManager->Status.shooting) return;
  SceneObject& o = other.gameObject();
  if (o.CompareTag("Ally")) {
    playManager->ChangeFollower(&o);
  } else if (o.CompareTag("Enemy")) {
    Setting.matchedBoss = &RequireTagged("Boss");  // any enemy stands for its boss
  } else if (o.CompareTag("Boss")) {
    Setting.matchedBoss = &o;
  }
}

void PlayerController::OnControllerColliderHit(const ControllerColliderHit& hit) {
  if (!playManager->Status.shooting || !hit.gameObject) return;
  if (hit.gameObject->CompareTag("Wall")) {
    HitWall(hit);
  } else if (hit.gameObject->CompareTag("Obstacle")) {
    playManager->BlowObstacle(hit);
  }
}

void PlayerController::HitWall(const ControllerColliderHit& hit) {
  Log::Call("HitWall", hit.gameObject);
  SceneObject* effect = Instantiate("Effect/Impulse");
  effect->transform().SetPosition(hit.point);
  effect->transform().SetForward(hit.normal);
  StartRoutine(SystemFunc::ParticleDestroy(effect));
  // The thud follows the slide's speed: loud and bright at the launch, dull near the end.
  const float pace = std::clamp(Setting.moveSpeed / MasterData::SettingClass::shotSpeed, 0.0f, 1.0f);
  SoundPlayer::Play("Wall", 0.8f + 0.3f * pace, 0.2f + 0.8f * pace, SoundPlayer::PanAt(hit.point));
  // Mirror the facing about the wall; the speed is kept.
  const Vector3 f = transform().forward();
  transform().SetForward(f + hit.normal * (2 * Vector3::Dot(-f, hit.normal)));
}

// ---------------------------------------------------------------------------------------------
// The boss match

Routine PlayerController::MatchBoss(Ref<SceneObject> target) {
  Log::Call("MatchBoss", target);
  if (MasterData::ConfigClass::vibration) DeviceFunc::Vibrate(DeviceFunc::VibrateType::Long);
  SoundPlayer::Play("Match");
  StartRoutine(SystemFunc::SwingCamera(1, 1));

  // The launch has already set the speed to 0, so the contact burst keeps its authored size.
  SceneObject* effect = Instantiate("Effect/Hit");
  effect->transform().SetPosition((transform().position() + target->transform().position()) / 2 +
                                  Vector3(0, 1, 0));
  StartRoutine(SystemFunc::ParticleDestroy(effect));

  if (auto* bossController = target->GetComponent<CharacterController>()) bossController->SetEnabled(false);

  const BossController& boss = target->Require<BossController>();
  const bool win = playManager->Status.hitPoint >= boss.Setting.hitPoint;
  // Started on the player: a won match replaces the stage from inside WinMatch, and this
  // routine (on the PlayManager) only goes on to end.
  if (win) {
    co_yield StartRoutine(WinMatch(target));
  } else {
    co_yield StartRoutine(LoseMatch(target));
  }
}

Routine PlayerController::WinMatch(Ref<SceneObject> target) {
  Log::Call("WinMatch", target);
  SoundPlayer::Play("Win");
  Ref<PlayManager> manager = playManager;
  PlayManager::StatusClass& status = manager->Status;
  status.processNum += 1;
  StartRoutine(SystemFunc::BarChange(&basis->Child("Process/Gage").Require<Image>(),
                                     1.0f / MasterData::SettingClass::levelStageNum, 0.5f));

  BossController& boss = target->Require<BossController>();
  if (SceneObject* gauge = boss.Setting.hitGage.get()) gauge->SetActive(false);

  if (_animator) _animator->SetTrigger("Appeal");
  SetTrigger(target.get(), "Death");
  for (const auto& f : status.followers) SetTrigger(f.get(), "Appeal");
  for (const auto& a : boss.Setting.admirers) SetTrigger(a.get(), "Death");

  Ref<SceneObject> stun = Instantiate("Effect/Stun", target.get());
  stun->transform().SetLocalPosition({0, 2, 0});
  Ref<SceneObject> twinkle = Instantiate("Effect/Twincle", &gameObject());
  twinkle->transform().SetLocalPosition({0, 0.7f, 0});

  Ref<SceneObject> information = &play->Child("Information");
  if (!FindWithTag("Ally")) information->SetActive(true);  // every ally of the stage has joined

  co_yield WaitForSeconds(2);
  if (!manager) co_return;

  Destroy(stun.get());
  Destroy(twinkle.get());
  if (information) information->SetActive(false);

  if (status.processNum < MasterData::SettingClass::levelStageNum) {
    // Replaces this player's stage: nothing of this routine may be touched after the call.
    manager->StageInitialize(MasterData::StageNumber(status.processNum));
    co_return;
  }
  status.conditionType = PlayManager::ConditionType::Success;
}

Routine PlayerController::LoseMatch(Ref<SceneObject> target) {
  Log::Call("LoseMatch", target);
  SoundPlayer::Play("Lose");
  if (SceneObject* gauge = Setting.hitGage.get()) gauge->SetActive(false);  // shown again at the next play

  if (_animator) _animator->SetTrigger("Death");
  SetTrigger(target.get(), "Appeal");
  for (const auto& f : playManager->Status.followers) SetTrigger(f.get(), "Death");
  if (const auto* boss = target->GetComponent<BossController>())
    for (const auto& a : boss->Setting.admirers) SetTrigger(a.get(), "Appeal");

  Ref<SceneObject> stun = Instantiate("Effect/Stun", &gameObject());
  stun->transform().SetLocalPosition({0, 2, 0});

  co_yield WaitForSeconds(2);

  Destroy(stun.get());
  playManager->Status.conditionType = PlayManager::ConditionType::Failure;
}

}  // namespace sp
