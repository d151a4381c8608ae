#include "platform/scene/Object.h"

#include <cassert>
#include <vector>

namespace sp {

namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;  // 0 is never a valid generation, so a default Ref is always null
};

struct SlotTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty
  std::vector<uint32_t> freeList;
  size_t live = 0;
};

SlotTable& Table() {
  static SlotTable t;
  return t;
}

}  // namespace

Object::Object() {
  SlotTable& t = Table();
  if (!t.freeList.empty()) {
    slot_ = t.freeList.back();
    t.freeList.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  t.slots[slot_].object = this;
  generation_ = t.slots[slot_].generation;
  ++t.live;
}

Object::~Object() { Invalidate(); }

void Object::Invalidate() {
  SlotTable& t = Table();
  Slot& s = t.slots[slot_];
  if (s.object != this) return;  // already invalidated
  s.object = nullptr;
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  t.freeList.push_back(slot_);
  --t.live;
}

bool Object::alive() const { return Lookup(slot_, generation_) == this; }

Object* Object::Lookup(uint32_t slot, uint32_t generation) {
  SlotTable& t = Table();
  if (slot >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[slot];
  return s.generation == generation ? s.object : nullptr;
}

size_t Object::LiveCount() { return Table().live; }

}  // namespace sp
