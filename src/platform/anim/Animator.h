#pragma once
// An animation controller: float, bool and trigger parameters by name, and a reset to its
// default state. The clips that the parameters drive are applied by the animation room each
// frame; this class is the part game code talks to.

#include <map>
#include <string>
#include <string_view>

#include "platform/scene/Component.h"

namespace sp {

class Animator : public Component {
  SP_COMPONENT(Animator)
 public:
  void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
  float GetFloat(std::string_view name) const;
  void SetBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
  bool GetBool(std::string_view name) const;
  // A trigger stays set until a clip consumes it (or ResetTrigger).
  void SetTrigger(std::string_view name) { triggers_[std::string(name)] = true; }
  void ResetTrigger(std::string_view name) { triggers_[std::string(name)] = false; }
  bool IsTriggerSet(std::string_view name) const;
  // Consumes a set trigger: true once per SetTrigger.
  bool ConsumeTrigger(std::string_view name);
  // Back to the default state: every parameter cleared and the pose at rest.
  void Rebind();
  // How many times Rebind has run (tests of the play reset read it).
  int rebindCount() const { return rebinds_; }

 private:
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, bool, std::less<>> triggers_;
  int rebinds_ = 0;
};

}  // namespace sp
