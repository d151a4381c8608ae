#pragma once
// One handle on a character's rig for authored content and for code that drives characters:
// animation parameters switched by enumerated names, groups of routines run side by side (either
// interrupting or waiting for the group already running), a character controller or collider
// fitted to the character's meshes, overlap queries over those shapes, and a shader swap on every
// material of the character.
//
// The members of BoolMotionType and TriggerMotionType are the names of the animation
// controller's parameters, and those of ShaderType the names of shader resources under "Shader/":
// a new parameter or shader is a new member of the same name (and a name in SP_ENUM_NAMES below).

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/TextForm.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace sp {

class Animator;
class Collider;

class RemoteController : public Component {
  SP_COMPONENT(RemoteController)
 public:
  enum class BoolMotionType : int32_t { Sample = 0 };
  enum class TriggerMotionType : int32_t { Sample = 0 };
  enum class RunType : int32_t { Inturrupt = 0, Waiting = 1 };
  enum class ColliderType : int32_t { Box = 0, Sphere = 1, Capsule = 2 };
  enum class ShaderType : int32_t { Dissolve = 0 };

  // The routines of a group that a run has registered. The group's side-by-side runner steps
  // them, not the scheduler, so stopping one marks it here and the runner no longer steps it
  // (it counts as ended from its next step on). Shared by the run and the routines it wraps.
  struct RoutineGroup {
    std::vector<bool> stopped;  // one flag per routine, in array order
    size_t size() const { return stopped.size(); }
  };

  struct SettingClass {
    ColliderType colliderType =
        ColliderType::Box;  // authored; the collider operations take the shape as an argument
  };
  struct StatusClass {
    // The group a run has registered and not yet cleared; null while idle.
    std::shared_ptr<RoutineGroup> enumerators;
    BoolMotionType boolMotionType = BoolMotionType::Sample;  // the boolean parameter switched on last
    TriggerMotionType triggerMotionType = TriggerMotionType::Sample;
  };

  SettingClass Setting;
  StatusClass Status;

  void Awake() override;
  void AuthoredFields(Fields& f) override;

  // Switches the boolean parameter of the last call off and the one named by `boolMotionType`
  // on, in that order (the same type goes off and on again).
  void BoolAnimation(BoolMotionType boolMotionType);
  // Sets the trigger parameter named by `triggerMotionType`; stores nothing.
  void TriggerAnimation(TriggerMotionType triggerMotionType);

  // A routine for the caller to start. Inturrupt stops the routines of the registered group (they
  // are stepped no more; their run still finishes and clears the registration); Waiting waits,
  // frame by frame, until no group is registered. Then it registers its own group, runs it side
  // by side on this component until it has ended, and clears the registration, whichever group
  // is registered by then. The routines in `enumerators` are owned by the run from now on.
  Routine RunCoroutines(RunType runType, std::vector<Routine> enumerators);

  // Adds a character controller fitted to the meshes, measured with the object unrotated: centre
  // from the renderers' world box, height and radius from the mesh size, both in local units.
  void GenerateCharacterController();
  // Adds a collider of that shape, fitted the same way. A capsule takes its axis from three
  // tests of the unscaled mesh size made in turn (x > y: X; y > z: Y; z > x: Z), each
  // overriding the ones before; when none holds it keeps the Y axis.
  void GenerateCollider(ColliderType colliderType);

  // The colliders overlapping a vertical capsule whose end spheres sit half the controller's
  // height below and above its centre (so it reaches one radius further at each end). The
  // object's own controller is among them. The object's rotation and scale are not applied.
  std::vector<Collider*> HitCharacterController();
  // The colliders overlapping the object's collider of that shape (box and sphere scaled by the
  // local scale, the capsule unscaled, none rotated); none for a value outside the enumeration.
  std::optional<std::vector<Collider*>> HitCollider(ColliderType colliderType);

  // Sets the shader "Shader/<name>" on the own material of every renderer of the object and its
  // active descendants; materials of other objects are not touched.
  void ChangeShader(ShaderType shaderType);

 private:
  // Measures the object unrotated: the centre and size of the fit in local units.
  struct Fit {
    Vector3 center;
    Vector3 size;
  };
  Fit MeasureUnrotated() const;

  Ref<Animator> _animator;  // the animation controller on the same object, taken on creation
};

}  // namespace sp

SP_ENUM_NAMES(sp::RemoteController::BoolMotionType, "Sample");
SP_ENUM_NAMES(sp::RemoteController::TriggerMotionType, "Sample");
SP_ENUM_NAMES(sp::RemoteController::RunType, "Inturrupt", "Waiting");
SP_ENUM_NAMES(sp::RemoteController::ColliderType, "Box", "Sphere", "Capsule");
SP_ENUM_NAMES(sp::RemoteController::ShaderType, "Dissolve");
