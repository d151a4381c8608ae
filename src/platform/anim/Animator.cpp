#include "platform/anim/Animator.h"

#include "platform/scene/ComponentRegistry.h"

namespace sp {

SP_REGISTER_COMPONENT(Animator);

float Animator::GetFloat(std::string_view name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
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
  ++rebinds_;
}

}  // namespace sp
