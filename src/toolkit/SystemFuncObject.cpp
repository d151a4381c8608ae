// Idle and appear animations of 3D scene objects. Every motion is relative to the start values
// taken at the first step, so an idle never drifts away however long it runs.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "toolkit/ExtendedSystem.h"
#include "toolkit/SystemFunc.h"

namespace sp {

namespace {

// A noise seed: somewhere along the noise's 256-unit period.
float Seed() { return 256 * Random::Value(); }

// Three seeds, drawn in the order x, y, z.
Vector3 Seeds() {
  const float x = Seed();
  const float y = Seed();
  const float z = Seed();
  return {x, y, z};
}

// The object's size measure: the diagonal of the box that holds its meshes.
float SizeMeasure(const SceneObject& o) { return ExtendedSystem::MeshBounds(o).size.Magnitude(); }

// Noise centred on 0 (about −0.5..0.5) at `rate` per second of game time.
float Centred(float rate, float seed) { return Mathf::PerlinNoise(rate * Time::TimeAsFloat(), seed) - 0.5f; }

// The drift of Vibration, Float and Fluid: forward, right and up, each with its own factor.
Vector3 Drift(float s, float rate, Vector3 seed, float forward, float right, float up) {
  return (Vector3::Forward() / forward * Centred(rate, seed.x) +
          Vector3::Right() / right * Centred(rate, seed.y) + Vector3::Up() / up * Centred(rate, seed.z)) *
         s;
}

Vector3 ScaleAxes(Vector3 k, float f, SystemFunc::ObjectActivateType type) {
  switch (type) {
    case SystemFunc::ObjectActivateType::Scale:
      return k * f;
    case SystemFunc::ObjectActivateType::ScaleX:
      return {k.x * f, k.y, k.z};
    case SystemFunc::ObjectActivateType::ScaleY:
      return {k.x, k.y * f, k.z};
    case SystemFunc::ObjectActivateType::ScaleZ:
      return {k.x, k.y, k.z * f};
  }
  return k;
}

}  // namespace

Routine SystemFunc::ObjectStandby(Ref<SceneObject> target, ObjectStandbyType standbyType) {
  Log::Call("ObjectStandby", target, standbyType);
  const auto type = static_cast<int32_t>(standbyType);
  if (type < 0 || type > 5) co_return;

  // What the motion needs, taken once.
  Transform& start = target->transform();
  const Quaternion q0 = start.localRotation();
  const Vector3 p0 = start.position();
  const Vector3 k0 = start.localScale();
  float s = 0;
  Vector3 seed;
  switch (standbyType) {
    case ObjectStandbyType::Bounce:
      s = SizeMeasure(*target);
      break;
    case ObjectStandbyType::Vibration:
    case ObjectStandbyType::Float:
    case ObjectStandbyType::Fluid:
      s = SizeMeasure(*target);
      seed = Seeds();
      break;
    case ObjectStandbyType::Swing:
      seed.x = Seed();
      seed.y = Seed();
      break;
    case ObjectStandbyType::Spin:
      break;
  }
  float t = 0;    // Spin: turning time, seconds
  float phi = 0;  // Bounce: hop phase, 0..π
  const float h = s;

  while (ActiveCheck(target)) {
    Transform& tr = target->transform();
    switch (standbyType) {
      case ObjectStandbyType::Spin:
        // About the object's own up axis: the turn is on the right of the start rotation.
        tr.SetLocalRotation(q0 * Quaternion::AngleAxis(360 * t, Vector3::Up()));
        t += Time::DeltaTime();
        break;
      case ObjectStandbyType::Bounce:
        tr.SetPosition(p0 + Vector3::Up() * h * std::sin(phi));
        phi += Time::DeltaTime() * Mathf::PI;
        if (phi > Mathf::PI) phi = 0;  // a new hop starts from the ground; the surplus is dropped
        break;
      case ObjectStandbyType::Vibration:
        tr.SetPosition(p0 + Drift(s, 30, seed, 50, 50, 50));
        break;
      case ObjectStandbyType::Float:
        tr.SetPosition(p0 + Drift(s, 0.5f, seed, 8, 8, 4));
        break;
      case ObjectStandbyType::Swing:
        tr.SetLocalRotation(q0 *
                            Quaternion::Euler(Centred(0.5f, seed.x) * 60, 0, Centred(0.5f, seed.y) * 60));
        break;
      case ObjectStandbyType::Fluid: {
        // The same drift moves and stretches it.
        const Vector3 v = Drift(s, 0.25f, seed, 4, 4, 4);
        tr.SetPosition(p0 + v);
        tr.SetLocalScale(k0 + v);
        break;
      }
    }
    co_yield NextFrame;
  }

  // Deactivated: put back what the motion changed. A destroyed target is left alone.
  SceneObject* o = target.get();
  if (!o) co_return;
  Transform& tr = o->transform();
  switch (standbyType) {
    case ObjectStandbyType::Spin:
    case ObjectStandbyType::Swing:
      tr.SetLocalRotation(q0);
      break;
    case ObjectStandbyType::Bounce:
      break;  // it stays where the last step put it
    case ObjectStandbyType::Vibration:
    case ObjectStandbyType::Float:
      tr.SetPosition(p0);
      break;
    case ObjectStandbyType::Fluid:
      tr.SetPosition(p0);
      tr.SetLocalScale(k0);
      break;
  }
}

// An instance operation that uses no instance data: it never touches `this`, so the component it
// is called on may go away while it runs.
Routine SystemFunc::ObjectActivate(Ref<SceneObject> target, bool query, ObjectActivateType activateType) {
  Log::Call("ObjectActivate", target, query, activateType);
  const auto type = static_cast<int32_t>(activateType);
  if (type < 0 || type > 3) co_return;

  const Vector3 k = target->transform().localScale();  // before anything is changed
  if (query) target->SetActive(true);
  // The time is the sine's angle itself, so the motion lasts π/2 seconds at any frame rate.
  float t = 0;
  while (ActiveCheck(target) && t < Mathf::HalfPI) {
    const float f = query ? std::sin(t) : 1 - std::sin(t);
    target->transform().SetLocalScale(ScaleAxes(k, f, activateType));
    t = std::min(t + Time::DeltaTime(), Mathf::HalfPI);
    co_yield NextFrame;
  }
  // The full scale goes back either way, so that a later appear starts from the right size.
  SceneObject* o = target.get();
  if (!o) co_return;
  if (!query) o->SetActive(false);
  o->transform().SetLocalScale(k);
}

}  // namespace sp
