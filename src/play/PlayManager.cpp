/*
 * Prepares a stage attempt and applies what happens to the party during it. Level labels and the
 * stage are set up first; the stage set-up finds the new player and stores it in Status, which the
 * reset before play and the contact handlers then read without a null test. When an ally joins,
 * one call recolours it, records it, adds a hit point and pays its money. Gains change the totals
 * at once, while coroutines on this component animate the labels afterwards and re-check
 * references that may have died while they waited.
 */
#include "play/PlayManager.h"

#include <algorithm>
#include <string>

#include "data/MasterData.h"
#include "platform/anim/Animator.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Saturating.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/text/Culture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "play/FollowerController.h"
#include "play/PartyLook.h"
#include "play/PlayerController.h"
#include "play/ScreenPlacement.h"
#include "services/DeviceFunc.h"
#include "services/SoundPlayer.h"
#include "toolkit/SystemFunc.h"

namespace sp {

SP_REGISTER_COMPONENT(PlayManager);

namespace {

// The log form of a controller hit: the name of what was hit.
std::string HitText(const ControllerColliderHit& hit) {
  return hit.gameObject ? hit.gameObject->name() : "null";
}

Text& RequireText(SceneObject& o) {
  if (Text* t = o.GetComponent<Text>()) return *t;
  throw ContentError("no Text on \"" + o.name() + "\"");
}

// Null is accepted because a tag lookup may find nothing and a follower reference may be empty.
void Rebind(SceneObject* o) {
  if (!o) return;
  if (Animator* a = o->GetComponentInChildren<Animator>()) a->Rebind();
}

}  // namespace

// The level labels and the pop-ups use basis without testing it, so this has to run before any of
// them.
void PlayManager::Awake() {
  play = gameObject().Find("Play");
  basis = gameObject().Find("Basis");
}

// ---------------------------------------------------------------------------------------------
// Level and stage

void PlayManager::LevelIntialize(int32_t num) {
  Log::Call("LevelInitialize", num);
  basis->Child("Process/CurrentLevel").Require<Text>().SetText(ToText(num));
  // Saturating, so the largest int32 is shown again as the next level instead of wrapping to a
  // negative number.
  basis->Child("Process/NextLevel").Require<Text>().SetText(ToText(SaturatingAdd(num, 1)));
  // Reset together with the gauge: each won match adds 1 here and 1 / levelStageNum to the bar, so
  // the two must start from zero together.
  Status.processNum = 0;
  basis->Child("Process/Gage").Require<Image>().SetFillAmount(0);
}

void PlayManager::StageInitialize(int32_t num) {
  Log::Call("StageInitialize", num);
  if (num > MasterData::SettingClass::sourceStageNum)
    num = Random::Range(1, MasterData::SettingClass::sourceStageNum + 1);
  // At once, so that the look-up by tag below finds only the new stage's player.
  if (SceneObject* old = FindWithTag("Stage")) DestroyImmediate(old);
  Instantiate("Stage/Stage" + std::to_string(num));
  SoundPlayer::StageMusic(num);
  SceneObject* player = FindWithTag("Player");
  if (!player) throw ContentError("stage " + std::to_string(num) + " has no object tagged \"Player\"");
  Status.playerController = &player->Require<PlayerController>();
  PartyLook::DressPlayer(*player, MasterData::PlayerClass::skin);
  // The player alone counts as 1. PlayerController::Start copies this value to the gauge, and
  // MatchBoss compares it with the boss's hit points.
  Status.hitPoint = 1;
  Status.followers.clear();
}

// Needs StageInitialize to have stored the player and that player's Start to have run, since Start
// records startPosition and creates the gauge.
void PlayManager::GameInitialize() {
  Log::Write("GameInitialize()");
  PlayerController& player = *Status.playerController;
  Transform& t = player.transform();
  const Vector3 start = player.Setting.startPosition;
  t.SetPosition(start);
  t.SetForward(Vector3::Forward());

  // Keep the group's shape and centre it on the start.
  Vector3 centre;
  // Each position is divided before it is summed. Followers at x = 2 and x = 6 give 1 + 3 = 4, so
  // with the start at x = 0 both get the offset -4. With no followers the count is 0, but neither
  // loop runs and nothing is divided.
  const float count = static_cast<float>(Status.followers.size());
  for (const auto& f : Status.followers)
    if (f) centre += f->transform().position() / count;
  for (const auto& f : Status.followers)
    if (f) f->transform().Translate(start - centre);

  // LoseMatch sends "Death" or "Appeal" to the player, the boss, the followers and the admirers;
  // these rebinds cover the same groups for an attempt that replays the stage.
  Rebind(&player.gameObject());
  Rebind(FindWithTag("Boss"));
  for (const auto& f : Status.followers) Rebind(f.get());
  for (SceneObject* enemy : FindGameObjectsWithTag("Enemy")) Rebind(enemy);

  // LoseMatch hides the gauge.
  if (SceneObject* gauge = player.Setting.hitGage.get()) gauge->SetActive(true);
}

// ---------------------------------------------------------------------------------------------
// Hit points and money

void PlayManager::GetHitPoint(int32_t num, Vector3 position) {
  Log::Call("GetHitPoint", num, position);
  // The total changes before the label is animated, so a boss match never depends on how far a
  // pop-up has got.
  Status.hitPoint += num;
  StartRoutine(DisplayHitGage(num, position));
}

Routine PlayManager::DisplayHitGage(int32_t num, Vector3 position) {
  Log::Call("DisplayHitGage", num, position);
  // Shows the running total, not num. The gauge may be inactive, hence the search through inactive
  // children; without a player or gauge only this text is skipped and the "+num" label still
  // rises.
  if (PlayerController* player = Status.playerController.get())
    if (SceneObject* gauge = player->Setting.hitGage.get())
      if (Text* label = gauge->GetComponentInChildren<Text>(true)) label->SetText(ToText(Status.hitPoint));

  Ref<SceneObject> popup = Instantiate("Ui/HitPoint", basis.get());
  popup->transform().SetPosition(position + Vector3(0, -1, 0));
  Ref<Text> label = &RequireText(*popup);
  label->SetText(std::string("+").append(ToText(num)));  // append: GCC 12 warns falsely on "+" + string

  // The rise and the fade to transparent white both take 1 second and run side by side; the label
  // is destroyed after them.
  std::vector<Routine> side;
  side.push_back(SystemFunc::MovePosition(popup, SystemFunc::BenchMark::Time, 1, SystemFunc::EaseType::EaseIn,
                                          {position + Vector3(0, 40, 0)}));
  side.push_back(SystemFunc::TextColoring(label, Color(1, 1, 1, 0), 1));
  co_yield StartRoutine(SystemFunc::MultiCoroutine(std::move(side)));

  Destroy(popup.get());
}

void PlayManager::GetMoney(int32_t num) {
  Log::Call("GetMoney", num);
  // Stored at once and capped instead of overflowing; the counter on screen catches up later in
  // DisplayPrice.
  MasterData::PlayerClass::money = SaturatingAdd(MasterData::PlayerClass::money, num);
  StartRoutine(DisplayPrice(num));
}

Routine PlayManager::DisplayPrice(int32_t num) {
  Log::Call("DisplayPrice", num);
  // Read as the money comes: its coins ring in the key of the party that earned it (coins that
  // land together rise a step each).
  const int step = static_cast<int>(Status.followers.size()) - 1;
  Ref<Text> counter = &basis->Child("Money").Require<Text>();

  Ref<SceneObject> popup = Instantiate("Ui/Money", basis.get());
  popup->transform().SetPosition(counter->transform().position() + Vector3(0, -100, 0));
  RequireText(*popup).SetText(Culture::FormatN0(num));

  // The smoke goes behind the other UI and stays where it was put.
  Ref<SceneObject> smoke = Instantiate("Effect/Smoke", basis.get());
  if (popup->childCount() == 0) throw ContentError("\"Ui/Money\" needs a child to place the smoke by");
  smoke->transform().SetPosition(popup->child(0)->transform().position() + Vector3(-30, 0, 0));
  smoke->SetAsFirstSibling();

  std::vector<Routine> side;
  side.push_back(SystemFunc::MovePosition(popup, SystemFunc::BenchMark::Time, 0.5f,
                                          SystemFunc::EaseType::EaseIn,
                                          {popup->transform().position() + Vector3(0, 60, 0)}));
  co_yield StartRoutine(SystemFunc::MultiCoroutine(std::move(side)));

  // Reads the stored total on arrival, so overlapping gains agree: from 1000, two gains of 100 in
  // one frame make both arrivals show 1200.
  if (Text* c = counter.get()) c->SetText(Culture::FormatN0(MasterData::PlayerClass::money));
  // The coins land in the counter, an octave up at most.
  if (num > 0) SoundPlayer::PlayStep("Coin", step);
  Destroy(popup.get());
  Destroy(smoke.get());
}

// ---------------------------------------------------------------------------------------------
// Followers and obstacles

void PlayManager::ChangeFollower(SceneObject* target) {
  Log::Call("ChangeFollower", target);
  if (MasterData::ConfigClass::vibration) DeviceFunc::Vibrate(DeviceFunc::VibrateType::Short);

  Ref<SceneObject> effect = Instantiate("Effect/Change", target);
  StartRoutine(SystemFunc::ParticleDestroy(effect));

  // Contacts convert only objects tagged "Ally", so the new tag keeps this one from joining twice.
  // It also lets WinMatch see, by finding no "Ally", that everyone has joined.
  target->SetTag("Follower");
  target->SetLayer(Layers::NameToLayer("Follower"));

  PlayerController& player = *Status.playerController;
  if (const Renderer* look = player.gameObject().GetComponentInChildren<Renderer>()) {
    const Color party = look->material().color;
    for (Renderer* r : target->GetComponentsInChildren<Renderer>()) r->material().color = party;
  }
  PartyLook::DressFollower(*target, MasterData::PlayerClass::skin);  // after the colour: it keeps its own

  // Appended before the sound and GetMoney, since both take their step from the list's size: the
  // first ally gives 1 - 1 = 0.
  Status.followers.emplace_back(target);
  // Each ally that joins pops a step higher than the one before; allies met together pop one
  // after another.
  SoundPlayer::PlayStep("Join", static_cast<int>(Status.followers.size()) - 1, 1,
                        SoundPlayer::PanAt(target->transform().position()));
  // With 3 allies the party has 1 + 3 = 4, just enough against a boss with 3 admirers, whose hit
  // points are also 4, because a tie wins.
  GetHitPoint(1, ScreenPlacement::WorldToScreen(target->transform().position()));
  FollowerController& follower = target->Require<FollowerController>();
  follower.ChangeMove(&player.gameObject());
  GetMoney(follower.Setting.money);
}

void PlayManager::BlowObstacle(const ControllerColliderHit& hit) {
  Log::Call("BlowObstacle", HitText(hit));
  const float speed = Status.playerController->Setting.moveSpeed;
  // The collider that was hit may sit below the object that carries the body, so parents are
  // searched too.
  Rigidbody* body = hit.gameObject ? hit.gameObject->GetComponentInParent<Rigidbody>() : nullptr;
  if (!body) throw ContentError("the obstacle \"" + HitText(hit) + "\" has no rigid body");
  // The normal points from the obstacle towards the character, so its negative pushes the obstacle
  // away.
  body->AddForce(-hit.normal * speed, Rigidbody::ForceMode::Impulse);
  // ShotPlayer subtracts the deceleration before it moves, so the last move of a launch can have a
  // speed just below 0; the clamp keeps the sound values in range. At half the shot speed, pace is
  // 0.5 and the two values are 1.0 and 0.65.
  const float pace = std::clamp(speed / MasterData::SettingClass::shotSpeed, 0.0f, 1.0f);
  SoundPlayer::Play("Knock", 0.85f + 0.3f * pace, 0.3f + 0.7f * pace, SoundPlayer::PanAt(hit.point));

  Destroy(Status.hitEffect.get());
  SceneObject* effect = Instantiate("Effect/Hit");
  effect->transform().SetPosition(hit.point);
  // Multiplies the authored scale, so a hit at half the shot speed shows the effect at half size.
  effect->transform().SetLocalScale(effect->transform().localScale() *
                                    (speed / MasterData::SettingClass::shotSpeed));
  Status.hitEffect = effect;
}

}  // namespace sp
