/*
 * Turns a character's speed and its two one-shot actions into offsets for the body parts. The free
 * functions are plain maths on a ClipState: Advance moves the clocks, and Evaluate derives the
 * pose from them without changing them, the fall overriding the cheer and the cheer overriding the
 * run. CharacterClipSet keeps one such state, feeds it the animator's parameter and triggers, and
 * is handed to Animator through a factory during static initialisation.
 */
#include "look/CharacterClips.h"

#include <cmath>
#include <memory>
#include <span>

#include "platform/anim/Animator.h"
#include "platform/core/Mathf.h"

namespace sp::CharacterClips {

namespace {
PartOffset& Part(CharacterPose& p, RigPart part) { return p.parts[static_cast<int>(part)]; }
float Smooth(float t) {
  t = Mathf::Clamp01(t);
  return t * t * (3 - 2 * t);
}
}  // namespace

// A walk at 1 unit/s steps about 1.2 times a second; the pace grows with the square root of the
// speed so that a launch at 20 units/s stays readable (about 5 strides a second).
float StrideFrequency(float speed) { return speed > 0 ? 1.2f * std::sqrt(speed) : 0; }
// The cap is reached at about 12.8 units/s; at 4 units/s the swing is 28 degrees.
float LegSwingDegrees(float speed) { return speed > 0 ? std::fmin(50.0f, 14.0f * std::sqrt(speed)) : 0; }

void Advance(ClipState& s, float dt) {
  // At 60 frames a second this closes a sixth of the gap each frame; a step of 0.1 s or longer
  // closes it at once and cannot overshoot.
  float follow = Mathf::Clamp01(dt * 10);
  s.smoothSpeed += (s.speed - s.smoothSpeed) * follow;
  // Without the snap the value would only creep towards zero, and Moving would stay true long
  // after a stop.
  if (std::fabs(s.smoothSpeed - s.speed) < 1e-3f) s.smoothSpeed = s.speed;
  s.runPhase = std::fmod(s.runPhase + 2 * Mathf::PI * StrideFrequency(s.smoothSpeed) * dt, 2 * Mathf::PI);
  if (s.appealTime >= 0) {
    s.appealTime += dt;
    if (s.appealTime >= kAppealSeconds) s.appealTime = -1;
  }
  if (s.deathTime >= 0) s.deathTime = std::fmin(s.deathTime + dt, kDeathSeconds);
}

void StartAppeal(ClipState& s) {
  if (s.deathTime < 0) s.appealTime = 0;
}

void StartDeath(ClipState& s) {
  s.appealTime = -1;
  s.deathTime = 0;
}

bool Moving(const ClipState& s) {
  return s.smoothSpeed > 0 || s.speed > 0 || s.appealTime >= 0 || s.deathTime >= 0;
}

CharacterPose Evaluate(const ClipState& s) {
  CharacterPose p;
  if (s.deathTime >= 0) {
    // Falls on its back about the feet, arms thrown out.
    float t = Smooth(s.deathTime / kDeathSeconds);
    // Squaring the eased time makes the body lag behind the arms: at t = 0.5 it has tipped 22.5 of
    // 90 degrees while the arms are already halfway out.
    p.root.rotation = Quaternion::AngleAxis(-90 * t * t, Vector3::Right());
    Part(p, RigPart::ArmL).rotation = Quaternion::AngleAxis(70 * t, Vector3::Forward());
    Part(p, RigPart::ArmR).rotation = Quaternion::AngleAxis(-70 * t, Vector3::Forward());
    Part(p, RigPart::Head).rotation = Quaternion::AngleAxis(-20 * t, Vector3::Right());
    return p;
  }
  if (s.appealTime >= 0) {
    // Two hops, arms up for the whole cheer.
    float hop = std::fmod(s.appealTime, kAppealSeconds * 0.5f) / (kAppealSeconds * 0.5f);
    float envelope = std::sin(Mathf::PI * s.appealTime / kAppealSeconds);
    // Tripling the sine before clamping holds the arms fully up from about 0.13 s to 1.07 s, with
    // a quick raise and drop at the ends.
    float raise = Smooth(envelope * 3);
    p.root.position = {0, 0.35f * 4 * hop * (1 - hop), 0};
    Part(p, RigPart::ArmL).rotation = Quaternion::AngleAxis(150 * raise, Vector3::Forward());
    Part(p, RigPart::ArmR).rotation = Quaternion::AngleAxis(-150 * raise, Vector3::Forward());
    Part(p, RigPart::Head).rotation = Quaternion::AngleAxis(-12 * raise, Vector3::Right());
    return p;
  }
  float speed = s.smoothSpeed;
  if (speed <= 0) return p;
  float swing = LegSwingDegrees(speed) * std::sin(s.runPhase);
  float lean = std::fmin(15.0f, 1.5f * speed);
  Part(p, RigPart::LegL).rotation = Quaternion::AngleAxis(swing, Vector3::Right());
  Part(p, RigPart::LegR).rotation = Quaternion::AngleAxis(-swing, Vector3::Right());
  Part(p, RigPart::ArmL).rotation = Quaternion::AngleAxis(-0.8f * swing, Vector3::Right());
  Part(p, RigPart::ArmR).rotation = Quaternion::AngleAxis(0.8f * swing, Vector3::Right());
  Part(p, RigPart::Body).rotation = Quaternion::AngleAxis(lean, Vector3::Right());
  // The absolute sine lifts the body twice per stride cycle, once for each step; the full 0.05 is
  // reached from 2.5 units/s.
  p.root.position = {0, 0.05f * Mathf::Clamp01(speed / 2.5f) * std::fabs(std::sin(s.runPhase)), 0};
  return p;
}

namespace {
// What every animator plays: the clips above, started by the animator's triggers.
class CharacterClipSet final : public AnimationClips {
 public:
  std::span<const char* const> partNames() const override { return kRigPartNames; }
  void Advance(Animator& animator, float seconds) override {
    state_.speed = animator.GetFloat("Speed");
    if (animator.Fired("Death")) StartDeath(state_);
    if (animator.Fired("Appeal")) StartAppeal(state_);
    CharacterClips::Advance(state_, seconds);
  }
  bool Moving() const override { return CharacterClips::Moving(state_); }
  void Evaluate(PartOffset& root, std::span<PartOffset> parts) const override {
    const CharacterPose pose = CharacterClips::Evaluate(state_);
    root = pose.root;
    // The span may hold at most RigPart::Count entries, in the order of kRigPartNames.
    for (size_t i = 0; i < parts.size(); ++i) parts[i] = pose.parts[i];
  }

 private:
  ClipState state_;
};

[[maybe_unused]] const bool kPlayed = [] {
  Animator::UseClips([] { return std::make_unique<CharacterClipSet>(); });
  return true;
}();
}  // namespace

}  // namespace sp::CharacterClips
