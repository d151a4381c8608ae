#pragma once
// The one slot of a component that the game keeps a single instance of (its settings, its ad
// and analytics managers): the instance that claimed it in its Awake, or else the first of the
// current scene, found once and kept. The slot forgets an instance when it is destroyed (a Ref).
// What a second instance does is the component's own affair: Claim only says that it is one.

#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace sp {

template <typename T>
class SingleInstance {
 public:
  static T* Get() {
    Ref<T>& slot = Slot();
    if (!slot && Scene::HasCurrent()) slot = Scene::Current().FindObjectOfType<T>();
    return slot.get();
  }
  // Takes the slot for `self` when it is free or holds `self` already (a Get that came before
  // the Awake); false for a second instance.
  static bool Claim(T* self) {
    Ref<T>& slot = Slot();
    if (slot && slot.get() != self) return false;
    slot = self;
    return true;
  }
  static bool Holds(const T* self) { return Slot().get() == self; }
  static void Release(const T* self) {
    if (Holds(self)) Slot().Reset();
  }

 private:
  static Ref<T>& Slot() {
    static Ref<T> slot;
    return slot;
  }
};

}  // namespace sp
