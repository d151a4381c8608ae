#pragma once
// An animation controller: float, bool and trigger parameters by name, and a reset to its
// default state. It plays the clips the game gives it (AnimationClips.h: the game's characters
// run with "Speed" and cheer or fall on the triggers "Appeal" and "Death") on the parts below
// it. Put it on the model child of a character: whole-body motion (the bob, the hops, the fall)
// moves the animator's own object, and only when that object has a parent, so the object that
// carries the character controller is never moved by a clip.
//
// Clips are applied after every routine of the frame (LateUpdate) on the scaled clock.
//
// Index of this room:
//   Animator          the component: parameters, the parts bound by name, the pose applied
//   AnimationClips    what the game's clips give the animator

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClips.h"
#include "platform/core/Quaternion.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace sp {

class SceneObject;

class Animator : public Component {
  SP_COMPONENT(Animator)
 public:
  // Every animator plays clips made by `make` (one set each, made again on Rebind). Without a
  // maker an animator keeps its parameters and moves nothing.
  static void UseClips(std::function<std::unique_ptr<AnimationClips>()> make);

  void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
  float GetFloat(std::string_view name) const;
  void SetBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
  bool GetBool(std::string_view name) const;
  // A trigger stays set until ResetTrigger, ConsumeTrigger or Rebind; each SetTrigger starts its
  // clip once, whether or not the trigger was already set.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name) { triggers_[std::string(name)] = false; }
  bool IsTriggerSet(std::string_view name) const;
  // Consumes a set trigger: true once per SetTrigger.
  bool ConsumeTrigger(std::string_view name);
  // For the clips: true once when SetTrigger has been called since the last time they asked,
  // however many times (the trigger's flag is left as it is).
  bool Fired(std::string_view name);
  // Back to the default state: every parameter cleared, the clips stopped and the parts at rest.
  void Rebind();
  // How many times Rebind has run (tests of the play reset read it).
  int rebindCount() const { return rebinds_; }

  // Advances the clips by `seconds` and poses the parts (LateUpdate does this each frame). In an
  // unseen scene (a Sandbox's) it does nothing unless a collider was under it when it bound.
  void Animate(float seconds);

  void LateUpdate() override;

 private:
  struct Bound {
    Ref<SceneObject> object;
    Vector3 restPosition;
    Quaternion restRotation;
  };
  void Bind();
  void Apply(const PartOffset& root, const std::vector<PartOffset>& parts);
  void RestorePose();

  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, bool, std::less<>> triggers_;
  std::map<std::string, int, std::less<>> triggerSerials_;
  std::map<std::string, int, std::less<>> firedSerials_;  // what Fired last reported
  int rebinds_ = 0;
  std::unique_ptr<AnimationClips> clips_;
  bool bound_ = false;
  bool posed_ = false;  // the parts are off their rest pose
  // A collider under the animator when it bound: its pose then matters even where it is unseen.
  bool movesColliders_ = false;
  Bound root_;  // empty when the animator's object is a root
  std::vector<Bound> parts_;
  std::vector<PartOffset> offsets_;  // the pose of the frame, reused
};

}  // namespace sp
