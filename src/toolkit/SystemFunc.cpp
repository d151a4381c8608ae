// The toolkit's scene queries, its side-by-side runner, the particle routines and the camera
// shake.
#include "toolkit/SystemFunc.h"

#include <exception>
#include <string>

#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/RunFaults.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/HideFlags.h"
#include "platform/scene/Scene.h"

namespace sp {

SP_REGISTER_COMPONENT(SystemFunc);

namespace {

void CollectActiveDescendants(const SceneObject& o, std::vector<SceneObject*>& out) {
  for (size_t i = 0; i < o.childCount(); ++i) {
    SceneObject* c = o.child(i);
    if (!c->alive() || !c->activeInHierarchy()) continue;  // skips the whole subtree
    out.push_back(c);
    CollectActiveDescendants(*c, out);
  }
}

// The particle systems of `target` and its active descendants, held weakly: a system destroyed
// while we poll simply stops counting.
std::vector<Ref<ParticleSystem>> GatherParticles(const Ref<SceneObject>& target) {
  std::vector<Ref<ParticleSystem>> out;
  if (SceneObject* t = target.get())
    for (ParticleSystem* p : t->GetComponentsInChildren<ParticleSystem>()) out.emplace_back(p);
  return out;
}

// Alive, each asked for itself alone (its child systems are in the list in their own right).
bool AnyAlive(const std::vector<Ref<ParticleSystem>>& systems) {
  for (const auto& p : systems)
    if (ParticleSystem* s = p.get(); s && s->IsAlive(false)) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Queries

bool SystemFunc::ActiveCheck(const Ref<SceneObject>& target) {
  SceneObject* t = target.get();
  return t && t->activeInHierarchy();
}

std::vector<SceneObject*> SystemFunc::GetAllObjects() {
  std::vector<SceneObject*> out;
  for (SceneObject* o : Scene::Current().AllObjects()) {
    // Equality with the whole set, not a bit test: flags 9 or 12 stay in.
    HideFlags f = o->hideFlags();
    if (f == HideFlags::NotEditable || f == HideFlags::HideAndDontSave) continue;
    out.push_back(o);
  }
  return out;
}

std::vector<SceneObject*> SystemFunc::GetAllChildren(const SceneObject& target) {
  std::vector<SceneObject*> out;
  if (target.activeInHierarchy()) CollectActiveDescendants(target, out);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Side by side

Routine SystemFunc::MultiCoroutine(std::vector<Routine> enumerators) {
  bool check = false;
  while (!check) {
    check = true;
    for (Routine& r : enumerators) {
      // Stepped by hand: whatever the inner step asks to wait for, it is stepped next frame.
      bool more = false;
      try {
        more = r.MoveNext();
      } catch (const ContentError& e) {
        RunFaults::Content(std::string("content error in a routine: ") + e.what());
      } catch (const std::exception& e) {
        Log::Error(std::string("error in a routine: ") + e.what());
      }
      if (more) check = false;
    }
    co_yield NextFrame;
  }
}

// ---------------------------------------------------------------------------------------------
// Particles

Routine SystemFunc::ParticleDestroy(Ref<SceneObject> target) {
  Log::Call("ParticleDestroy", target);
  std::vector<Ref<ParticleSystem>> particleSystems = GatherParticles(target);
  bool check = true;
  while (check && ActiveCheck(target)) {
    check = AnyAlive(particleSystems);
    co_yield NextFrame;
  }
  if (SceneObject* t = target.get()) t->scene().Destroy(t);
}

Routine SystemFunc::ParticleActivate(Ref<SceneObject> target, bool query) {
  Log::Call("ParticleActivate", target, query);
  if (query) {
    target->SetActive(true);
    for (ParticleSystem* p : target->GetComponentsInChildren<ParticleSystem>())
      // A child system was already started by its parent's play-with-children; starting it
      // again would restart its emission and burst twice.
      if (!p->isPlaying()) p->Play(true);
    co_return;
  }
  std::vector<Ref<ParticleSystem>> particleSystems = GatherParticles(target);
  for (const auto& p : particleSystems)
    if (ParticleSystem* s = p.get()) s->Stop(true);
  bool check = true;
  while (check && ActiveCheck(target)) {
    check = AnyAlive(particleSystems);
    co_yield NextFrame;
  }
  if (SceneObject* t = target.get()) t->SetActive(false);
  particleSystems.clear();
}

// ---------------------------------------------------------------------------------------------
// Camera shake

namespace {

// The main camera's transform, looked up afresh on each step. A scene without one is a fault of
// the content.
Transform& MainCameraTransform() {
  Camera* c = Camera::main();
  if (!c) throw ContentError("SwingCamera needs a camera tagged \"MainCamera\"");
  return c->transform();
}

// Where the camera stood when the shake began. The world position is the truth; the local
// position and the parent's placement let the last step put the camera back bit for bit when
// the parent has not moved meanwhile (a world position written through a parent's inverse
// matrix would come back rounded).
struct CameraHome {
  Vector3 position;
  Vector3 localPosition;
  Ref<SceneObject> parent;
  Matrix4x4 parentMatrix;

  static CameraHome Take(const Transform& t) {
    CameraHome h{t.position(), t.localPosition(), nullptr, {}};
    if (Transform* p = t.parent()) {
      h.parent = &p->gameObject();
      h.parentMatrix = p->localToWorldMatrix();
    }
    return h;
  }
  void Restore(Transform& t) const {
    Transform* p = t.parent();
    if (!p) {
      t.SetPosition(position);
      return;
    }
    Matrix4x4 now = p->localToWorldMatrix();
    bool same = parent == &p->gameObject();
    for (int c = 0; c < 4 && same; ++c)
      for (int r = 0; r < 4 && same; ++r) same = now.m[c][r] == parentMatrix.m[c][r];
    if (same)
      t.SetLocalPosition(localPosition);
    else
      t.SetPosition(position);
  }
};

}  // namespace

Routine SystemFunc::SwingCamera(float velocity, float time) {
  Log::Call("SwingCamera", velocity, time);
  const CameraHome home = CameraHome::Take(MainCameraTransform());
  const float r1 = Random::Value();
  const float r2 = Random::Value();
  const float r3 = Random::Value();
  const Vector3 seed(256 * r1, 256 * r2, 256 * r3);
  const float stepTime = time;
  for (;;) {
    Transform& camera = MainCameraTransform();
    if (!(time > 0)) {
      home.Restore(camera);
      co_return;
    }
    const float t = 15 * Time::TimeAsFloat();
    // World axes, not the camera's: the first seed drives forward (+z), the second right (+x),
    // the third up (+y).
    const Vector3 offset(Mathf::PerlinNoise(t, seed.y) - 0.5f, Mathf::PerlinNoise(t, seed.z) - 0.5f,
                         Mathf::PerlinNoise(t, seed.x) - 0.5f);
    camera.SetPosition(home.position + offset * (velocity * (time / stepTime)));
    time -= Time::DeltaTime();
    co_yield NextFrame;
  }
}

}  // namespace sp
