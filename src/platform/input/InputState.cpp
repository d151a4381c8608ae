#include "platform/input/InputState.h"

#include <algorithm>

namespace sp {

void InputState::Queue(const PointerEvent& e) {
  if (e.synthetic) return;  // a tap must never count twice
  queue_.push_back(e);
}

void InputState::QueueKey(std::string_view name) { queuedKeys_.emplace_back(name); }

bool InputState::Owns(const PointerEvent& e) const { return e.source == owner_.source && e.id == owner_.id; }

void InputState::Notify(Applied::Kind kind, Vector2 pos, std::string_view key) {
  if (listener_) listener_({kind, pos, std::string(key)});
}

void InputState::BeginFrame() {
  down_ = up_ = false;
  keys_.clear();
  std::swap(keys_, queuedKeys_);
  for (const std::string& k : keys_) Notify(Applied::Kind::Key, position_, k);

  bool transition = false;
  size_t i = 0;
  for (; i < queue_.size(); ++i) {
    const PointerEvent& e = queue_[i];
    if (!held_) {
      if (e.kind == PointerEvent::Kind::Down) {
        if (transition) break;  // the second transition of this frame waits for the next one
        transition = true;
        down_ = held_ = true;
        owner_ = {e.source, e.id};
        position_ = e.position;
        Notify(Applied::Kind::Down, position_);
      } else if (e.kind == PointerEvent::Kind::Move && e.source == PointerSource::Mouse && e.id == 0) {
        position_ = e.position;  // the mouse hovers; fingers only exist while down
      }
      // Ups and moves of nothing held are dropped.
      continue;
    }
    if (!Owns(e)) continue;  // a second finger, or the mouse while a finger is down
    if (e.kind == PointerEvent::Kind::Move) {
      position_ = e.position;
      Notify(Applied::Kind::Move, position_);
    } else if (e.kind == PointerEvent::Kind::Up) {
      if (transition) break;
      transition = true;
      up_ = true;
      held_ = false;
      position_ = e.position;
      Notify(Applied::Kind::Up, position_);
    }
    // A Down of the owner while held (a lost Up) changes nothing.
  }
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(i));
}

void InputState::Reset() {
  queue_.clear();
  queuedKeys_.clear();
  keys_.clear();
  down_ = held_ = up_ = false;
  position_ = {};
  owner_ = {PointerSource::Mouse, 0};
}

bool InputState::KeyDown(std::string_view name) const {
  return std::find(keys_.begin(), keys_.end(), name) != keys_.end();
}

}  // namespace sp
