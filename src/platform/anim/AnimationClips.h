#pragma once
// What an animator plays. The clips are the game's (it hands the animator a maker for them,
// Animator::UseClips); the engine binds the parts they name below the animator, hands the clips
// the animator's parameters each frame and puts the offsets they give on top of the parts' rest
// poses.

#include <memory>
#include <span>
#include <string_view>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

namespace sp {

class Animator;

struct PartOffset {
  Vector3 position;     // added to the rest position (parent space)
  Quaternion rotation;  // applied after the rest rotation
};

class AnimationClips {
 public:
  virtual ~AnimationClips() = default;
  // The names of the parts the clips move, found below the animator ("Body", "Head"…).
  virtual std::span<const char* const> partNames() const = 0;
  // Advances the clips by `seconds`, reading the animator's parameters (GetFloat, and
  // Fired for the triggers set since the clips last asked).
  virtual void Advance(Animator& parameters, float seconds) = 0;
  // Whether the pose differs from the rest pose.
  virtual bool Moving() const = 0;
  // The offsets of the animator's own object (`root`, used only when it is a child: the model
  // of a character) and of each named part, in the order of partNames.
  virtual void Evaluate(PartOffset& root, std::span<PartOffset> parts) const = 0;
};

}  // namespace sp
