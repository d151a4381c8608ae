/*
 * Poses the parts below an object from clips: each frame Animate advances the clips, asks them for
 * offsets and writes rest pose plus offset into the parts. The first Animate binds, looking the
 * parts up once and taking their pose at that moment as the rest pose. posed_ tells whether the
 * parts are off it, so the rest pose is put back once, when the clips fall still or on Rebind.
 */
#include "platform/anim/Animator.h"

#include "platform/core/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace sp {

SP_REGISTER_COMPONENT(Animator);

namespace {
std::function<std::unique_ptr<AnimationClips>()>& Maker() {
  static std::function<std::unique_ptr<AnimationClips>()> make;
  return make;
}
std::unique_ptr<AnimationClips> MakeClips() { return Maker() ? Maker()() : nullptr; }

// Depth first: a child's whole subtree is searched before its next sibling, so the first of
// several equal names wins. `under` itself is not tested.
SceneObject* FindByName(SceneObject& under, std::string_view name) {
  for (size_t i = 0; i < under.childCount(); ++i) {
    SceneObject* c = under.child(i);
    if (c->name() == name) return c;
    if (SceneObject* d = FindByName(*c, name)) return d;
  }
  return nullptr;
}
// Whether a collider sits on `o` or anywhere below it (the parts the animator moves).
bool CarriesCollider(SceneObject& o) {
  for (const auto& c : o.components())
    if (c->AsCollider()) return true;
  for (size_t i = 0; i < o.childCount(); ++i)
    if (CarriesCollider(*o.child(i))) return true;
  return false;
}

}  // namespace

void Animator::UseClips(std::function<std::unique_ptr<AnimationClips>()> make) { Maker() = std::move(make); }

float Animator::GetFloat(std::string_view name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

// The flag serves IsTriggerSet and ConsumeTrigger, the count serves Fired; clearing the flag
// leaves the count, so the clips still hear of it.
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

// Compares counts: two SetTrigger calls before the first question give 2 with nothing seen, so
// true; the next question finds 2 against 2, so false.
bool Animator::Fired(std::string_view name) {
  auto it = triggerSerials_.find(name);
  const int serial = it == triggerSerials_.end() ? 0 : it->second;
  auto seen = firedSerials_.find(name);
  if (seen == firedSerials_.end()) {
    if (serial == 0) return false;
    firedSerials_.emplace(std::string(name), serial);
    return true;
  }
  if (seen->second == serial) return false;
  seen->second = serial;
  return true;
}

void Animator::Rebind() {
  floats_.clear();
  bools_.clear();
  triggers_.clear();
  // Both count maps go together: with 1 kept as seen, the next SetTrigger would count from 0 to 1
  // again and Fired would miss it.
  triggerSerials_.clear();
  firedSerials_.clear();
  RestorePose();
  clips_ = MakeClips();
  ++rebinds_;
}

void Animator::Bind() {
  bound_ = true;
  if (!clips_) clips_ = MakeClips();
  SceneObject& self = gameObject();
  auto bind = [](Bound& b, SceneObject* o) {
    b.object = o;
    if (o) {
      b.restPosition = o->transform().localPosition();
      b.restRotation = o->transform().localRotation();
    }
  };
  bind(root_, self.parent() ? &self : nullptr);
  movesColliders_ = CarriesCollider(self);
  parts_.clear();
  // A name that is not found still takes a slot, which keeps parts_ and the offsets in the order
  // of partNames.
  if (clips_)
    for (const char* name : clips_->partNames()) bind(parts_.emplace_back(), FindByName(self, name));
  offsets_.assign(parts_.size(), PartOffset{});
}

void Animator::Apply(const PartOffset& root, const std::vector<PartOffset>& parts) {
  auto set = [](Bound& b, const PartOffset& off) {
    SceneObject* o = b.object.get();
    if (!o) return;
    // Set from the rest pose, not added to the current one, so offsets do not pile up over the
    // frames.
    o->transform().SetLocalPosition(b.restPosition + off.position);
    o->transform().SetLocalRotation(b.restRotation * off.rotation);
  };
  set(root_, root);
  for (size_t i = 0; i < parts_.size(); ++i) set(parts_[i], parts[i]);
}

void Animator::RestorePose() {
  if (!bound_ || !posed_) return;
  Apply(PartOffset{}, std::vector<PartOffset>(parts_.size()));
  posed_ = false;
}

void Animator::Animate(float seconds) {
  if (!bound_) Bind();
  if (!clips_) return;
  // A pose that nobody sees and that moves no collider changes nothing: the clips read only this
  // animator's own parameters.
  if (!movesColliders_ && gameObject().scene().unseen()) return;
  clips_->Advance(*this, seconds);
  if (clips_->Moving()) {
    PartOffset root;
    // Cleared each frame, so a part that Evaluate leaves alone keeps no offset from the frame
    // before.
    offsets_.assign(parts_.size(), PartOffset{});
    clips_->Evaluate(root, offsets_);
    Apply(root, offsets_);
    posed_ = true;
  } else {
    RestorePose();  // once, when the last clip ends; otherwise others may move the parts freely
  }
}

void Animator::LateUpdate() { Animate(Time::DeltaTime()); }

}  // namespace sp
