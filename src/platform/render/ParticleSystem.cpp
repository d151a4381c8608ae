/*
 * Ties a ParticleSim to a scene object. The component is itself the ParticleSettings, so it passes
 * *this to the simulation together with an Emitter read fresh from its transform. Awake may start
 * the effect, Update advances it through Simulate while anything is alive, and bounds gives the
 * box by which the effect can be culled and sorted.
 */
#include "platform/render/ParticleSystem.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

namespace sp {

SP_REGISTER_COMPONENT(ParticleSystem);

ParticleSystem::ParticleSystem() {
  material_.shader = "Shader/Particle";
  castShadows = false;
}

void ParticleSystem::Awake() {
  // Only this system starts here; children are left to their own playOnAwake.
  if (playOnAwake) Play(false);
}

Emitter ParticleSystem::CurrentEmitter() const {
  Vector3 s = transform().lossyScale();
  // The emitter has a single scale, so the largest axis is used without its sign: (1, -3, 2) gives
  // 3.
  float scale = std::fmax(std::fabs(s.x), std::fmax(std::fabs(s.y), std::fabs(s.z)));
  return {transform().position(), transform().rotation(), scale};
}

void ParticleSystem::Play(bool withChildren) {
  sim_.Play(*this, CurrentEmitter());
  // The list already covers the whole subtree, so the nested call passes false; passing true would
  // start deeper systems, and their bursts, more than once. Play leaves inactive children out,
  // while Stop and IsAlive include them.
  if (withChildren)
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>())
      if (p != this) p->Play(false);
}

void ParticleSystem::Stop(bool withChildren) {
  sim_.Stop();
  if (withChildren)
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true))
      if (p != this) p->Stop(false);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (sim_.alive()) return true;
  if (withChildren)
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true))
      if (p != this && p->sim_.alive()) return true;
  return false;
}

void ParticleSystem::Simulate(float seconds) { sim_.Step(*this, seconds, CurrentEmitter()); }

void ParticleSystem::Update() {
  // An effect that has stopped and has no particles left costs no step.
  if (sim_.alive()) Simulate(Time::DeltaTime());
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  // Local particles follow the object as it moves, because its present transform is applied at the
  // time of asking.
  return worldSpace ? p.position : transform().TransformPoint(p.position);
}

Bounds ParticleSystem::bounds() const {
  const auto& ps = sim_.particles();
  if (ps.empty()) return Bounds(transform().position(), Vector3::Zero());
  Matrix4x4 m = transform().localToWorldMatrix();
  auto at = [&](const Particle& p) { return worldSpace ? p.position : m.MultiplyPoint(p.position); };
  // The box starts at a real particle, since starting from a default box could stretch it to the
  // origin.
  Bounds b(at(ps[0]), Vector3::Zero());
  float half = 0;
  for (const Particle& p : ps) {
    b.Encapsulate(at(p));
    half = std::fmax(half, ParticleSim::SizeOf(*this, p) * 0.5f);
  }
  // Particle centres alone would cut off the quads at the edge. If the largest size is 0.4, half
  // is 0.2 and the box grows by 0.4 on each axis, 0.2 on either side.
  b.size += Vector3::One() * (half * 2);
  return b;
}

void ParticleSystem::AuthoredFields(Fields& f) {
  f.Field("duration", duration);
  f.Field("loop", loop);
  f.Field("playOnAwake", playOnAwake);
  f.Field("burst", burst);
  f.Field("rate", rate);
  f.Field("lifetime", lifetime);
  f.Field("lifetimeRandom", lifetimeRandom);
  f.Field("startSpeed", startSpeed);
  f.Field("speedRandom", speedRandom);
  f.Field("spread", spread);
  f.Field("axis", axis);
  f.Field("radius", radius);
  f.Field("startSize", startSize);
  f.Field("endSize", endSize);
  f.Field("startColor", startColor);
  f.Field("endColor", endColor);
  f.Field("palette", palette);
  f.Field("gravity", gravity);
  f.Field("spin", spin);
  f.Field("shape", shape);
  f.Field("worldSpace", worldSpace);
  f.Field("ui", ui);
  f.Field("maxParticles", maxParticles);
  // The material's colour and shader are authored beside the settings, under plain names.
  f.Field("color", material_.color);
  f.Field("shader", material_.shader);
}

}  // namespace sp
