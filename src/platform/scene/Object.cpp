#include "platform/scene/Object.h"

namespace sp {

namespace {

// Slots whose object is gone, reused before the table grows, and the count of live objects.
struct FreeSlots {
  std::vector<uint32_t> list;
  size_t live = 0;
};

FreeSlots& Free() {
  static FreeSlots f;
  return f;
}

}  // namespace

Object::Object() {
  FreeSlots& f = Free();
  if (slots_.empty()) slots_.emplace_back();  // slot 0
  if (!f.list.empty()) {
    slot_ = f.list.back();
    f.list.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[slot_].object = this;
  generation_ = slots_[slot_].generation;
  ++f.live;
}

Object::~Object() { Invalidate(); }

void Object::Invalidate() {
  if (invalidated_) return;
  invalidated_ = true;
  Slot& s = slots_[slot_];
  s.object = nullptr;
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  Free().list.push_back(slot_);
  --Free().live;
}

size_t Object::LiveCount() { return Free().live; }

}  // namespace sp
