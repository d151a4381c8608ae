#pragma once
// An animation controller: float, bool and trigger parameters by name, and a reset to its
// default state. It plays the procedural clips of a simple character on the parts below it
// (see CharacterClips): "Speed" drives the run cycle, the triggers "Appeal" and "Death" start the
// cheer and the fall. Put it on the model child of a character: whole-body motion (the bob, the
// hops, the fall) moves the animator's own object, and only when that object has a parent, so
// the object that carries the character controller is never moved by a clip.
//
// Clips are applied after every routine of the frame (LateUpdate) on the scaled clock.

#include <map>
#include <string>
#include <string_view>

#include "platform/anim/CharacterClips.h"
#include "platform/core/Quaternion.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace sp {

class SceneObject;

class Animator : public Component {
  SP_COMPONENT(Animator)
 public:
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
  // Back to the default state: every parameter cleared, the clips stopped and the parts at rest.
  void Rebind();
  // How many times Rebind has run (tests of the play reset read it).
  int rebindCount() const { return rebinds_; }

  const ClipState& clipState() const { return clip_; }
  // Advances the clips by `seconds` and poses the parts (LateUpdate does this each frame).
  void Animate(float seconds);

  void LateUpdate() override;

 private:
  struct Bound {
    Ref<SceneObject> object;
    Vector3 restPosition;
    Quaternion restRotation;
  };
  void Bind();
  void Apply(const CharacterPose& pose);
  void RestorePose();

  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, bool, std::less<>> triggers_;
  std::map<std::string, int, std::less<>> triggerSerials_;
  int seenAppeal_ = 0, seenDeath_ = 0;
  int rebinds_ = 0;
  ClipState clip_;
  bool bound_ = false;
  bool posed_ = false;  // the parts are off their rest pose
  Bound root_;          // empty when the animator's object is a root
  Bound parts_[static_cast<int>(RigPart::Count)];
};

}  // namespace sp
