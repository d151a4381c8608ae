#pragma once
// The primary pointer and the keys, as one frame sees them. Raw events are queued as they come
// and BeginFrame turns them into this frame's snapshot:
//   - the primary pointer is the first finger that goes down while nothing is held, or the left
//     mouse button; while it is held every other finger, the mouse and the script are ignored;
//   - a frame sees at most one transition of the pointer, so a press and release that arrive
//     between the same two frames show as down in one frame and up in the next (game code that
//     waits for the release after seeing the press never misses it);
//   - "held" is true from the frame of the press up to the frame before the release.
// Plain class, no SDL: tests drive it directly.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputEvent.h"

namespace sp {

class InputState {
 public:
  // What BeginFrame took into the snapshot, in order (the recorder writes these).
  struct Applied {
    enum class Kind { Down, Move, Up, Key };
    Kind kind;
    Vector2 position;
    std::string key;
  };

  void Queue(const PointerEvent& e);
  // A key that went down ("escape", "space", "a" ...). Key repeats are the caller's to drop.
  void QueueKey(std::string_view name);

  // Takes the queued events that belong to this frame into the snapshot.
  void BeginFrame();
  // Forgets everything: nothing held, empty queue, the pointer back at the origin (a new run,
  // which a replay must start from exactly, or the app going to background).
  void Reset();

  bool pointerDown() const { return down_; }
  bool pointerHeld() const { return held_; }
  bool pointerUp() const { return up_; }
  Vector2 pointerPosition() const { return position_; }
  bool KeyDown(std::string_view name) const;
  const std::vector<std::string>& keys() const { return keys_; }

  // Called for each event taken into the snapshot, during BeginFrame.
  void SetListener(std::function<void(const Applied&)> listener) { listener_ = std::move(listener); }

 private:
  struct Owner {
    PointerSource source;
    int64_t id;
  };
  bool Owns(const PointerEvent& e) const;
  void Notify(Applied::Kind kind, Vector2 pos, std::string_view key = {});

  std::vector<PointerEvent> queue_;
  std::vector<std::string> queuedKeys_;
  std::vector<std::string> keys_;
  bool down_ = false, held_ = false, up_ = false;
  Vector2 position_;
  Owner owner_{PointerSource::Mouse, 0};
  std::function<void(const Applied&)> listener_;
};

}  // namespace sp
