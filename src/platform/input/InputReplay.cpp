/*
 * Replays a script by moving a cursor, next_, through its events and queuing the due ones.
 */
#include "platform/input/InputReplay.h"

namespace sp {

void InputReplay::Feed(uint64_t frame, InputState& state) {
  // Needs events_ ordered by frame: the first later event ends the loop, and skipped frames are
  // caught up here.
  for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_) {
    const ScriptEvent& e = events_[next_];
    if (e.kind == ScriptEvent::Kind::Key) {
      state.QueueKey(e.key);
      continue;
    }
    const PointerEvent::Kind kind = e.kind == ScriptEvent::Kind::Down ? PointerEvent::Kind::Down
                                    : e.kind == ScriptEvent::Kind::Up ? PointerEvent::Kind::Up
                                                                      : PointerEvent::Kind::Move;
    state.Queue(PointerEvent::Scripted(kind, e.position));
  }
}

}  // namespace sp
