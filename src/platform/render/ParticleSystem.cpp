#include "platform/render/ParticleSystem.h"

#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

namespace sp {

SP_REGISTER_COMPONENT(ParticleSystem);

void ParticleSystem::Awake() {
  if (playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
  emitting_ = true;
  elapsed_ = 0;
  rateCarry_ = 0;
  Emit(burst);
  if (withChildren)
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>())
      if (p != this) p->Play(false);
}

void ParticleSystem::Stop(bool withChildren) {
  emitting_ = false;
  if (withChildren)
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true))
      if (p != this) p->Stop(false);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (emitting_ || !particles_.empty()) return true;
  if (withChildren)
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true))
      if (p != this && (p->emitting_ || !p->particles_.empty())) return true;
  return false;
}

void ParticleSystem::Emit(int count) {
  Vector3 origin = worldSpace ? transform().position() : Vector3::Zero();
  for (int i = 0; i < count; ++i) {
    // A direction within `spread` degrees of up.
    float yaw = Random::Range(0.0f, 360.0f);
    float tilt = Random::Range(0.0f, spread);
    Vector3 dir = Quaternion::Euler(tilt, yaw, 0) * Vector3::Up();
    particles_.push_back({origin, dir * startSpeed, 0, lifetime});
  }
}

void ParticleSystem::Update() {
  float dt = Time::DeltaTime();
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!emitting_) return;
  elapsed_ += dt;
  if (rate > 0) {
    rateCarry_ += rate * dt;
    int n = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(n);
    Emit(n);
  }
  if (elapsed_ >= duration) {
    if (loop) {
      elapsed_ = 0;
      Emit(burst);
    } else {
      emitting_ = false;
    }
  }
}

Bounds ParticleSystem::bounds() const {
  Vector3 base = worldSpace ? Vector3::Zero() : transform().position();
  if (particles_.empty()) return Bounds(transform().position(), Vector3::Zero());
  Bounds b(base + particles_[0].position, Vector3::Zero());
  for (const auto& p : particles_) b.Encapsulate(base + p.position);
  return b;
}

void ParticleSystem::AuthoredFields(Fields& f) {
  f.Field("duration", duration);
  f.Field("loop", loop);
  f.Field("playOnAwake", playOnAwake);
  f.Field("burst", burst);
  f.Field("rate", rate);
  f.Field("lifetime", lifetime);
  f.Field("startSpeed", startSpeed);
  f.Field("spread", spread);
  f.Field("startSize", startSize);
  f.Field("endSize", endSize);
  f.Field("startColor", startColor);
  f.Field("endColor", endColor);
  f.Field("gravity", gravity);
  f.Field("worldSpace", worldSpace);
  f.Field("ui", ui);
  f.Field("shader", material_.shader);
}

}  // namespace sp
