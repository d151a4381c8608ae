#pragma once
// The simulation of one particle effect, free of the scene: its authored settings, the living
// particles, emission by burst and by rate, ageing, gravity, and the colour and size over each
// particle's life. The ParticleSystem component steps it once a frame; tests step it directly.
//
// Units are the space the effect lives in: world units for 3D effects, canvas pixels for UI
// effects (smoke, confetti), per second where a rate or a speed is meant.

#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/TextForm.h"
#include "platform/core/Vector.h"

namespace sp {

// What a particle looks like: a soft round spot (smoke, sparks), or a flake of paper, a solid
// rectangle that tumbles as it turns (confetti).
enum class ParticleShape { Spot, Flake };

struct ParticleSettings {
  float duration = 1;  // seconds of emission per play
  bool loop = false;   // start over (and burst again) after each duration
  bool playOnAwake = true;
  int burst = 10;            // particles at once when a play (or a loop) starts
  float rate = 0;            // particles per second while emitting
  float lifetime = 1;        // seconds
  float lifetimeRandom = 0;  // 0..1: a particle lives lifetime × (1 − lifetimeRandom × u), u in [0, 1]
  float startSpeed = 2;      // along a direction within `spread` degrees of `axis`
  float speedRandom = 0;     // 0..1: speed × (1 − speedRandom × u)
  float spread = 180;        // degrees; 180 is every direction
  Vector3 axis{0, 1, 0};     // the emitter's own axis the directions lean on
  float radius = 0;          // particles are born within this distance of the emitter
  float startSize = 0.3f;    // edge of the quad at birth
  float endSize = 0;         // and at death (linear in between)
  Color startColor = Color::White();
  Color endColor = Color(1, 1, 1, 0);
  std::vector<Vector3> palette;  // when set, each particle is tinted by one of these (confetti)
  float gravity = 0;             // downwards, units per second²
  float spin = 0;                // degrees per second; each particle turns at a random rate in ±spin
  ParticleShape shape = ParticleShape::Spot;
  bool worldSpace = true;  // particles stay where they were born (false: they move with the emitter)
  bool ui = false;         // drawn on the canvas in pixels instead of in the 3D scene
  int maxParticles = 1000;
};

// Where the emitter is when particles are born. For an effect in local space only the rotation
// and the scale matter: the particles live in the emitter's own frame.
struct Emitter {
  Vector3 position;
  Quaternion rotation;
  float scale = 1;  // speeds, sizes and the birth radius grow with the emitter's scale
};

class ParticleSim {
 public:
  struct Particle {
    Vector3 position, velocity;
    float age = 0, lifetime = 1;
    float rotation = 0, spin = 0;  // radians, radians per second
    float scale = 1;               // the emitter's scale at birth
    Color tint = Color::White();
  };

  // Starts emitting: the clock of the duration starts over and the burst is born at once.
  void Play(const ParticleSettings& s, const Emitter& e);
  // Stops emitting; the living particles run out their lives.
  void Stop() { emitting_ = false; }
  // Removes every particle and stops.
  void Clear();
  // Ages and moves the particles by `dt` seconds, lets the dead go, then emits what is due.
  void Step(const ParticleSettings& s, float dt, const Emitter& e);

  bool emitting() const { return emitting_; }
  // Emitting, or any particle still living.
  bool alive() const { return emitting_ || !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }

  static Color ColorOf(const ParticleSettings& s, const Particle& p);
  static float SizeOf(const ParticleSettings& s, const Particle& p);
  // The height of a particle's quad over its width (`SizeOf`): 1 for a spot; a flake is a
  // narrow strip whose height swings with its turn, as paper seen edge-on and then flat.
  static float AspectOf(const ParticleSettings& s, const Particle& p);

 private:
  void Emit(const ParticleSettings& s, const Emitter& e, int count);
  std::vector<Particle> particles_;
  bool emitting_ = false;
  float elapsed_ = 0;    // seconds into the current round of emission
  int rateEmitted_ = 0;  // particles the rate has given in this round
};

}  // namespace sp

SP_ENUM_NAMES(sp::ParticleShape, "Spot", "Flake");
