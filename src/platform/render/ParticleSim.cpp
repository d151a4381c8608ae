/*
 * Runs the life of one effect's particles: birth with random variation, motion under gravity, and
 * removal at the end of their lifetime. Play resets the round and gives its burst, then Step moves
 * what lives and adds what the rate owes; both create particles through Emit, which enforces
 * maxParticles. Settings and emitter are passed in on each call, so changed settings act from the
 * next step.
 */
#include "platform/render/ParticleSim.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/core/Random.h"

namespace sp {

// Particles from an earlier play are kept, so playing again adds a burst to them. The burst is not
// counted in rateEmitted_.
void ParticleSim::Play(const ParticleSettings& s, const Emitter& e) {
  emitting_ = true;
  elapsed_ = 0;
  rateEmitted_ = 0;
  Emit(s, e, s.burst);
}

void ParticleSim::Clear() {
  particles_.clear();
  emitting_ = false;
}

void ParticleSim::Emit(const ParticleSettings& s, const Emitter& e, int count) {
  int room = s.maxParticles - static_cast<int>(particles_.size());
  // A request beyond the free room is cut, not queued: with 995 living and a maximum of 1000, a
  // burst of 10 gives 5.
  count = std::min(count, room);
  if (count <= 0) return;
  Quaternion toAxis =
      Quaternion::FromToRotation(Vector3::Up(), s.axis.SqrMagnitude() > 0 ? s.axis : Vector3::Up());
  Quaternion frame = s.worldSpace ? e.rotation * toAxis : toAxis;
  Vector3 origin = s.worldSpace ? e.position : Vector3::Zero();
  for (int i = 0; i < count; ++i) {
    // A direction within `spread` degrees of the axis, even over the cap's area.
    float cosMax = std::cos(Mathf::Clamp(s.spread, 0, 180) * Mathf::Deg2Rad);
    // Equal steps in the cosine cover equal areas of a sphere, so directions do not crowd around
    // the axis. A spread of 90 gives cosMax 0 and c from 0 to 1; 180 gives -1 and the whole
    // sphere.
    float c = 1 - Random::Value() * (1 - cosMax);
    // Rounding could push 1 - c * c just below zero, where sqrt would return NaN.
    float sn = std::sqrt(std::fmax(0.0f, 1 - c * c));
    float yaw = Random::Range(0.0f, 2 * Mathf::PI);
    Vector3 dir = frame * Vector3(sn * std::cos(yaw), c, sn * std::sin(yaw));
    Particle p;
    p.scale = e.scale;
    p.position = origin;
    if (s.radius > 0) {
      Vector3 off{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
      p.position += (s.worldSpace ? e.rotation * off : off) * (s.radius * e.scale * Random::Value());
    }
    p.velocity = dir * (s.startSpeed * e.scale * (1 - s.speedRandom * Random::Value()));
    // A lifetime of 2 with lifetimeRandom 0.5 and a draw of 0.6 gives 2 * (1 - 0.3) = 1.4 seconds.
    p.lifetime = s.lifetime * (1 - Mathf::Clamp01(s.lifetimeRandom) * Random::Value());
    if (p.lifetime <= 0) continue;
    p.spin = Random::Range(-s.spin, s.spin) * Mathf::Deg2Rad;
    // Without spin a particle starts at angle 0; the random number is drawn all the same.
    p.rotation = Random::Range(0.0f, 2 * Mathf::PI) * (s.spin != 0 ? 1.0f : 0.0f);
    if (!s.palette.empty()) {
      Vector3 t = s.palette[static_cast<size_t>(Random::Range(0, static_cast<int>(s.palette.size())))];
      p.tint = Color(t.x, t.y, t.z, 1);
    }
    particles_.push_back(p);
  }
}

void ParticleSim::Step(const ParticleSettings& s, float dt, const Emitter& e) {
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so the new speed already counts in this step.
    p.velocity.y -= s.gravity * p.scale * dt;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  // The dead leave before emission, which frees their room under maxParticles, and newborns are
  // first aged in the next step.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!emitting_) return;
  elapsed_ += dt;
  // Rate emission counts from the start of the round, so rounding never loses a particle.
  auto emitDue = [&](float upTo) {
    if (s.rate <= 0) return;
    // The small addend lets a product rounded down to 2.9999 count as 3. Capping at the duration
    // keeps time past the end of the round from adding to it.
    int due = static_cast<int>(std::floor(s.rate * std::fmin(upTo, s.duration) + 1e-3f));
    if (due > rateEmitted_) Emit(s, e, due - rateEmitted_);
    // The count rises to what was due even if Emit ran out of room, so those particles are not
    // made up later.
    rateEmitted_ = std::max(rateEmitted_, due);
  };
  emitDue(elapsed_);
  if (elapsed_ >= s.duration) {
    if (s.loop && s.duration > 0) {
      // With a duration of 1 and elapsed_ at 1.1, the old round has just been paid in full; the
      // new one starts 0.1 in, with its burst and 0.1 seconds of rate emission.
      elapsed_ = std::fmod(elapsed_, s.duration);
      rateEmitted_ = 0;
      Emit(s, e, s.burst);
      emitDue(elapsed_);
    } else {
      emitting_ = false;
    }
  }
}

Color ParticleSim::ColorOf(const ParticleSettings& s, const Particle& p) {
  float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
  return Color::Lerp(s.startColor, s.endColor, t) * p.tint;
}

float ParticleSim::SizeOf(const ParticleSettings& s, const Particle& p) {
  float t = Mathf::Clamp01(p.lifetime > 0 ? p.age / p.lifetime : 1);
  return (s.startSize + (s.endSize - s.startSize) * t) * p.scale;
}

// For a flake the result swings between 0.11 and 0.55.
float ParticleSim::AspectOf(const ParticleSettings& s, const Particle& p) {
  if (s.shape == ParticleShape::Spot) return 1;
  // The tumble runs a little faster than the turn, so no two flakes look alike for long.
  return 0.55f * (0.2f + 0.8f * std::fabs(std::cos(1.7f * p.rotation)));
}

}  // namespace sp
