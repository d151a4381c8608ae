/*
 * Plays character clips by moving the parts of a rig, and keeps named parameters that other code
 * sets and reads. Each LateUpdate binds the rig on first use, starts a clip for a newly set Death
 * or Appeal trigger, advances the clip state and writes the pose as offsets from the stored rest
 * placement. When no clip moves any more, the rest pose is put back once.
 */
#include "platform/anim/Animator.h"

#include "platform/core/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"

namespace sp {

SP_REGISTER_COMPONENT(Animator);

namespace {
// Depth first: a match inside an earlier child wins over a later direct child. The starting object
// itself is not tested.
SceneObject* FindByName(SceneObject& under, std::string_view name) {
  for (size_t i = 0; i < under.childCount(); ++i) {
    SceneObject* c = under.child(i);
    if (c->name() == name) return c;
    if (SceneObject* d = FindByName(*c, name)) return d;
  }
  return nullptr;
}
}  // namespace

float Animator::GetFloat(std::string_view name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

// The flag is for ConsumeTrigger and the serial for Animate, so consuming a trigger does not stop
// its clip from starting.
void Animator::SetTrigger(std::string_view name) {
  triggers_[std::string(name)] = true;
  ++triggerSerials_[std::string(name)];
}

bool Animator::IsTriggerSet(std::string_view name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() && it->second;
}

bool Animator::ConsumeTrigger(std::string_view name) {
  auto it = triggers_.find(name);
  if (it == triggers_.end() || !it->second) return false;
  it->second = false;
  return true;
}

void Animator::Rebind() {
  floats_.clear();
  bools_.clear();
  triggers_.clear();
  triggerSerials_.clear();
  // Must be reset together with the serials: if seenDeath_ stayed at 1, the next Death trigger
  // would also count to 1 and start nothing.
  seenAppeal_ = seenDeath_ = 0;
  clip_ = ClipState{};
  RestorePose();
  ++rebinds_;
}

void Animator::Bind() {
  bound_ = true;
  SceneObject& self = gameObject();
  auto bind = [](Bound& b, SceneObject* o) {
    b.object = o;
    if (o) {
      b.restPosition = o->transform().localPosition();
      b.restRotation = o->transform().localRotation();
    }
  };
  // An object without a parent gets no root binding, so root offsets do not move it.
  bind(root_, self.parent() ? &self : nullptr);
  for (int i = 0; i < static_cast<int>(RigPart::Count); ++i)
    bind(parts_[i], FindByName(self, kRigPartNames[i]));
}

void Animator::Apply(const CharacterPose& pose) {
  auto set = [](Bound& b, const PartOffset& off) {
    SceneObject* o = b.object.get();
    if (!o) return;
    // Offsets are added to the rest placement, not the current one, so they do not build up from
    // frame to frame.
    o->transform().SetLocalPosition(b.restPosition + off.position);
    o->transform().SetLocalRotation(b.restRotation * off.rotation);
  };
  set(root_, pose.root);
  for (int i = 0; i < static_cast<int>(RigPart::Count); ++i) set(parts_[i], pose.parts[i]);
}

void Animator::RestorePose() {
  if (!bound_ || !posed_) return;
  Apply(CharacterPose{});
  posed_ = false;
}

void Animator::Animate(float seconds) {
  if (!bound_) Bind();
  clip_.speed = GetFloat("Speed");
  auto serial = [&](std::string_view name) {
    auto it = triggerSerials_.find(name);
    return it == triggerSerials_.end() ? 0 : it->second;
  };
  // Only a difference is tested, so two Death triggers between frames start the clip once.
  if (int d = serial("Death"); d != seenDeath_) {
    seenDeath_ = d;
    CharacterClips::StartDeath(clip_);
  }
  if (int a = serial("Appeal"); a != seenAppeal_) {
    seenAppeal_ = a;
    CharacterClips::StartAppeal(clip_);
  }
  CharacterClips::Advance(clip_, seconds);
  if (CharacterClips::Moving(clip_)) {
    Apply(CharacterClips::Evaluate(clip_));
    posed_ = true;
  } else {
    RestorePose();  // once, when the last clip ends; otherwise others may move the parts freely
  }
}

void Animator::LateUpdate() { Animate(Time::DeltaTime()); }

}  // namespace sp
