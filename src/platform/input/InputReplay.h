#pragma once
// Plays a parsed --input script into an input state: before each frame's snapshot the events
// of that frame (and any earlier ones not yet given) are queued as if a finger had made them.

#include <cstdint>
#include <vector>

#include "platform/input/InputScript.h"
#include "platform/input/InputState.h"

namespace sp {

class InputReplay {
 public:
  InputReplay() = default;
  explicit InputReplay(std::vector<ScriptEvent> events) : events_(std::move(events)) {}

  // Queues every event whose frame is at most `frame` that has not been queued yet.
  void Feed(uint64_t frame, InputState& state);
  bool finished() const { return next_ >= events_.size(); }

 private:
  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
};

}  // namespace sp
