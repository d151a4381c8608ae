#pragma once
// The base of every behaviour on a scene object. The engine calls, in this order over a life:
//   Awake      once, when the object is first active in the scene (inside instantiation)
//   OnEnable   each time it becomes enabled and active
//   Start      once, before its first Update
//   Update     every frame;  LateUpdate after every Update and every routine of the frame
//   OnGUI      in the immediate-mode GUI pass
//   OnDisable  each time it stops being enabled and active (also before destruction)
//   OnDestroy  once, when it or its object is destroyed
// and on physics contacts: OnTriggerEnter and OnControllerColliderHit.
// A ContentError raised by any of them is caught, logged and ends that call only.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/routine/Routine.h"
#include "platform/scene/Object.h"

namespace sp {

class SceneObject;
class Transform;
class Collider;
struct ControllerColliderHit;
class Fields;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  SceneObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  // The type name used in content files ("Rigidbody").
  virtual const char* TypeName() const = 0;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // ---- lifecycle ----
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}

  // The fields that content files may author, in order. Default: none.
  virtual void AuthoredFields(Fields& /*f*/) {}

  // This as a collider, or null: what dynamic_cast<Collider*> tells, at the price of one call
  // (a controller's move asks it of every component on its object and below, every move).
  virtual Collider* AsCollider() { return nullptr; }

  // The per-frame callbacks that the type defines, so that a phase calls only the components
  // that have something to do in it. SP_COMPONENT tells them from the class; without it, all.
  enum FrameCallback : uint8_t { kUpdate = 1, kLateUpdate = 2, kOnGUI = 4 };
  virtual uint8_t frameCallbacks() const { return kUpdate | kLateUpdate | kOnGUI; }
  template <typename T>
  static constexpr uint8_t FrameCallbacksOf() {
    // A type that does not override a callback names Component's own.
    return (std::is_same_v<decltype(&T::Update), void (Component::*)()> ? 0 : kUpdate) |
           (std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()> ? 0 : kLateUpdate) |
           (std::is_same_v<decltype(&T::OnGUI), void (Component::*)()> ? 0 : kOnGUI);
  }

  // ---- routines ----
  // Runs the routine's first step now; the scheduler steps it once per frame from then on.
  // Ends with the routine, StopRoutine, or this object's destruction or deactivation.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Text form for log lines: the object's name.
  std::string ToString() const;

 private:
  friend class SceneObject;
  friend class Scene;
  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;  // OnEnable has run and OnDisable has not yet
};

// Inside a component class: `SP_COMPONENT(Rigidbody)` names the type for content files.
#define SP_COMPONENT(Type)                                    \
 public:                                                      \
  static constexpr const char* kTypeName = #Type;             \
  const char* TypeName() const override { return kTypeName; } \
  uint8_t frameCallbacks() const override { return FrameCallbacksOf<std::remove_cvref_t<decltype(*this)>>(); }

std::string ToText(const Component* c);
inline std::string ToText(const Component& c) { return c.ToString(); }

}  // namespace sp
