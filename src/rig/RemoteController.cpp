/*
 * Drives a character's animator, routine groups, collision shapes and shaders from one component.
 * A run of routines wraps each one in a guard that shares a set of stop flags with the group
 * registered in Status, and through that registration a later run can stop the group or wait for
 * it. The shape builders turn the object upright, measure it, add the component and turn it back;
 * the overlap queries later read the fitted values from that component, so it must exist before
 * they are called.
 */
#include "rig/RemoteController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "toolkit/ExtendedSystem.h"
#include "toolkit/SystemFunc.h"

namespace sp {

SP_REGISTER_COMPONENT(RemoteController);

namespace {

// Divides component by component, so no component of `by` may be zero.
Vector3 DivideBy(Vector3 v, Vector3 by) { return {v.x / by.x, v.y / by.y, v.z / by.z}; }

// The text form of a group in the run's log line: one "Routine" per member, as arrays print.
std::string GroupText(size_t count) {
  // Three members give "[Routine, Routine, Routine]", and none gives "[]".
  std::string s = "[";
  for (size_t i = 0; i < count; ++i) s += i ? ", Routine" : "Routine";
  return s + "]";
}

// Steps `inner` for the group's runner until it ends or the group marks it stopped. The runner
// ignores waits, so what the inner routine asks for is passed on only for the record.
Routine Guarded(Routine inner, std::shared_ptr<RemoteController::RoutineGroup> group, size_t index) {
  // The flag is read before each step, so a routine marked between two steps is not resumed again.
  // The guard holds its own share of the group, which keeps the flags alive after Status has moved
  // on to another group.
  while (!group->stopped[index]) {
    if (!inner.MoveNext()) co_return;
    co_yield inner.Current();
  }
}

}  // namespace

void RemoteController::Awake() { _animator = gameObject().GetComponent<Animator>(); }

void RemoteController::AuthoredFields(Fields& f) {
  f.Group("Setting", [&] { f.Field("colliderType", Setting.colliderType); });
}

void RemoteController::BoolAnimation(BoolMotionType boolMotionType) {
  // Off comes before on: in the reverse order, a repeat of the current type would end with its
  // parameter off.
  _animator->SetBool(ToText(Status.boolMotionType), false);
  Status.boolMotionType = boolMotionType;
  _animator->SetBool(ToText(Status.boolMotionType), true);
}

void RemoteController::TriggerAnimation(TriggerMotionType triggerMotionType) {
  _animator->SetTrigger(ToText(triggerMotionType));
}

Routine RemoteController::RunCoroutines(RunType runType, std::vector<Routine> enumerators) {
  // The run may be started on another component than this one; it re-checks this one after
  // every wait and ends quietly once it is gone.
  Ref<RemoteController> self = this;
  if (Log::Enabled())
    Log::Write("RunCoroutines(" + ToText(runType) + ", " + GroupText(enumerators.size()) + ")");

  // Only flags are set here. The interrupted run stays suspended at its own yield while its guards
  // end one by one, and this run goes on to register its group without waiting for that.
  if (runType == RunType::Inturrupt && self->Status.enumerators) {
    RoutineGroup& running = *self->Status.enumerators;
    for (size_t i = 0; i < running.size(); ++i) running.stopped[i] = true;
  }
  if (runType == RunType::Waiting) {
    while (self->Status.enumerators) {
      co_yield NextFrame;
      if (!self) co_return;
    }
  }

  auto group = std::make_shared<RoutineGroup>();
  group->stopped.assign(enumerators.size(), false);
  std::vector<Routine> guarded;
  guarded.reserve(enumerators.size());
  for (size_t i = 0; i < enumerators.size(); ++i)
    guarded.push_back(Guarded(std::move(enumerators[i]), group, i));
  // Nothing yields between the end of the waiting loop and this line. When several runs wait for
  // the same group, the first to resume therefore registers here, and the others find a new group
  // and keep waiting.
  self->Status.enumerators = group;

  // The runner is started on this component, even when the run itself was started on another one,
  // and the run resumes once the runner has ended.
  co_yield self->StartRoutine(SystemFunc::MultiCoroutine(std::move(guarded)));
  if (!self) co_return;
  self->Status.enumerators = nullptr;
}

RemoteController::Fit RemoteController::MeasureUnrotated() const {
  // The caller has set the rotation to none; the mesh size comes back in world units.
  const Bounds mesh = ExtendedSystem::MeshBounds(gameObject());
  const Bounds world = ExtendedSystem::RendererBounds(gameObject());
  const Vector3 scale = transform().localScale();
  // Dividing by the scale undoes what the transform will apply again. With scale 2, a box centred
  // 1 unit above the position gives a centre of 0.5, and a mesh 4 units high gives a height of 2.
  return {DivideBy(world.center - transform().position(), scale), DivideBy(mesh.size, scale)};
}

void RemoteController::GenerateCharacterController() {
  Log::Write("GenerateCharacterController");
  // A world box is aligned to the world axes, so measuring a tilted object would give a larger
  // box. The rotation is put back once the shape is fitted.
  const Quaternion saved = transform().rotation();
  transform().SetRotation(Quaternion::Identity());
  const Fit fit = MeasureUnrotated();

  auto* controller = gameObject().AddComponent<CharacterController>();
  controller->center = fit.center;
  controller->height = fit.size.y;
  // The wider horizontal side sets the radius: a fit of 1×2×0.6 gives height 2 and radius 0.5.
  controller->radius = std::max(fit.size.x, fit.size.z) / 2;

  transform().SetRotation(saved);
}

void RemoteController::GenerateCollider(ColliderType colliderType) {
  Log::Call("GenerateCollider", colliderType);
  const Quaternion saved = transform().rotation();
  transform().SetRotation(Quaternion::Identity());
  const Fit fit = MeasureUnrotated();
  const Vector3 s = fit.size;

  switch (colliderType) {
    case ColliderType::Box: {
      auto* box = gameObject().AddComponent<BoxCollider>();
      box->center = fit.center;
      box->size = s;
      break;
    }
    case ColliderType::Sphere: {
      auto* sphere = gameObject().AddComponent<SphereCollider>();
      sphere->center = fit.center;
      // Half the longest side, so a 3×2×1 fit gets radius 1.5 and the sphere reaches the box's
      // faces on that axis but not its corners.
      sphere->radius = std::max({s.x, s.y, s.z}) / 2;
      break;
    }
    case ColliderType::Capsule: {
      auto* capsule = gameObject().AddComponent<CapsuleCollider>();
      capsule->center = fit.center;
      // Not the longest axis: each test overrides the ones before it (3×2×1 gives Y, 1×3×2 Z).
      const Vector3 m = ExtendedSystem::MeshBounds(gameObject()).size;
      if (m.x > m.y) capsule->direction = CapsuleCollider::Axis::X;
      if (m.y > m.z) capsule->direction = CapsuleCollider::Axis::Y;
      if (m.z > m.x) capsule->direction = CapsuleCollider::Axis::Z;
      // The height is the side along the chosen axis, and the radius is half the larger of the
      // other two. At scale 1, a 3×2×1 mesh ends on Y, with height 2 and radius 1.5.
      switch (capsule->direction) {
        case CapsuleCollider::Axis::X:
          capsule->height = s.x;
          capsule->radius = std::max(s.y, s.z) / 2;
          break;
        case CapsuleCollider::Axis::Y:
          capsule->height = s.y;
          capsule->radius = std::max(s.x, s.z) / 2;
          break;
        case CapsuleCollider::Axis::Z:
          capsule->height = s.z;
          capsule->radius = std::max(s.x, s.y) / 2;
          break;
      }
      break;
    }
  }

  transform().SetRotation(saved);
}

std::vector<Collider*> RemoteController::HitCharacterController() {
  Log::Write("HitCharacterController");
  const CharacterController& controller = gameObject().Require<CharacterController>();
  const Vector3 p = transform().position() + controller.center;
  // With height 2 and radius 0.5 the end spheres sit 1 above and below the centre, so the query
  // spans 3 units.
  const Vector3 half = Vector3(0, controller.height / 2, 0);
  return Physics::OverlapCapsule(p - half, p + half, controller.radius);
}

std::optional<std::vector<Collider*>> RemoteController::HitCollider(ColliderType colliderType) {
  Log::Call("HitCollider", colliderType);
  const Vector3 position = transform().position();
  const Vector3 scale = transform().localScale();
  switch (colliderType) {
    case ColliderType::Box: {
      const BoxCollider& box = gameObject().Require<BoxCollider>();
      // The query takes half extents, hence the division: size 1 at scale 2 gives 1 to each side
      // of the centre.
      return Physics::OverlapBox(position + box.center, Vector3::Scale(scale, box.size) / 2);
    }
    case ColliderType::Sphere: {
      const SphereCollider& sphere = gameObject().Require<SphereCollider>();
      // Absolute values keep a mirrored object, with a negative scale, from yielding a negative
      // radius.
      const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
      return Physics::OverlapSphere(position + sphere.center, largest * sphere.radius);
    }
    case ColliderType::Capsule: {
      const CapsuleCollider& capsule = gameObject().Require<CapsuleCollider>();
      // Up stands for the Y direction, and the two tests below replace it for X and Z. These are
      // world axes.
      Vector3 axis = Vector3::Up();
      if (capsule.direction == CapsuleCollider::Axis::X) axis = Vector3::Right();
      if (capsule.direction == CapsuleCollider::Axis::Z) axis = Vector3::Forward();
      const Vector3 p = position + capsule.center;
      const Vector3 half = axis * (capsule.height / 2);
      return Physics::OverlapCapsule(p - half, p + half, capsule.radius);
    }
  }
  return std::nullopt;
}

void RemoteController::ChangeShader(ShaderType shaderType) {
  Log::Call("ChangeShader", shaderType);
  // A shader resource that is not there is a fault of the content: Load raises it.
  const Shader& shader = Shader::Load("Shader/" + ToText(shaderType));
  // Each renderer's material is its own instance, so objects sharing the look keep theirs.
  for (Renderer* renderer : gameObject().GetComponentsInChildren<Renderer>())
    renderer->material().shader = shader.path();
}

}  // namespace sp
