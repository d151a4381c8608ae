#pragma once
// The base of everything the scene owns (scene objects and components), and the weak reference
// that everything else holds. A reference is an index into one process-wide slot table plus the
// generation of the slot: once its object is destroyed the slot's generation moves on and every
// old reference tests false. Nothing outside the scene ever owns an Object.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/ContentError.h"

namespace sp {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }
  // True from creation until the object is destroyed (even while it waits to be freed).
  bool alive() const { return !invalidated_; }

  // Looks a slot up; null when the object there has been destroyed or replaced. Inline: every
  // Ref goes through it, many times a frame.
  static Object* Lookup(uint32_t slot, uint32_t generation) {
    if (slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    return s.generation == generation ? s.object : nullptr;
  }
  // Objects currently alive, over the whole process (the soak test watches it).
  static size_t LiveCount();

 protected:
  // Called by the scene when the object is destroyed: every reference to it tests false from now.
  void Invalidate();
  friend class Scene;

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;  // 0 is never a valid generation, so a default Ref is always null
  };
  // The process-wide slot table; slot 0 stays empty. Empty until the first object, so it needs
  // no start-up code of its own.
  static inline std::vector<Slot> slots_;

  uint32_t slot_;
  uint32_t generation_;
  bool invalidated_ = false;
};

// A generation-checked weak reference. `get()` is null once the object is gone; `->` on a dead
// reference raises a ContentError, which the engine catches at the callback or routine boundary.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) {  // NOLINT: implicit, like a pointer
    if (object) {
      slot_ = object->slot();
      generation_ = object->generation();
    }
  }
  // Debian 12's formatter runs a requires clause into the declaration.
  // clang-format off
  template <typename U>
    requires std::is_base_of_v<T, U>
  Ref(const Ref<U>& other) : Ref(other.get()) {}
  // clang-format on

  T* get() const {
    if (generation_ == 0) return nullptr;
    return static_cast<T*>(Object::Lookup(slot_, generation_));
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return &Deref(); }
  T& operator*() const { return Deref(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  void Reset() { slot_ = generation_ = 0; }

 private:
  T& Deref() const {
    T* p = get();
    if (!p) throw ContentError("an object that has been destroyed (or was never set) was used");
    return *p;
  }
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace sp
