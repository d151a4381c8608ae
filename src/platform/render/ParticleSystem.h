#pragma once
// A particle effect. Play starts it (and its child systems), Stop ends emission and lets the
// living particles run out; IsAlive stays true while it emits or any particle lives. The
// simulation below is what the alive test and the bounds rest on; drawing is the renderer's.

#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Color.h"
#include "platform/render/Renderer.h"

namespace sp {

class ParticleSystem : public Renderer {
  SP_COMPONENT(ParticleSystem)
 public:
  struct Particle {
    Vector3 position, velocity;
    float age = 0, lifetime = 1;
  };

  // ---- authored settings ----
  float duration = 1;       // seconds of emission per play
  bool loop = false;
  bool playOnAwake = true;
  int burst = 10;           // particles emitted at once when a play starts
  float rate = 0;           // particles per second during the emission
  float lifetime = 1;       // seconds
  float startSpeed = 2;     // units per second, in random directions within `spread` degrees of up
  float spread = 180;
  float startSize = 0.3f;
  float endSize = 0;        // size at the end of a particle's life
  Color startColor = Color::White();
  Color endColor = Color(1, 1, 1, 0);
  float gravity = 0;        // units per second², downwards
  bool worldSpace = true;
  bool ui = false;          // drawn on the canvas in pixels (smoke, confetti) instead of in 3D

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  // Alive while emitting or while any particle lives, in this system or (with children) below.
  bool IsAlive(bool withChildren = true) const;
  bool isPlaying() const { return emitting_; }
  const std::vector<Particle>& particles() const { return particles_; }
  Bounds bounds() const override;

  void Awake() override;
  void Update() override;
  void AuthoredFields(Fields& f) override;

 private:
  void Emit(int count);
  std::vector<Particle> particles_;
  bool emitting_ = false;
  float elapsed_ = 0, rateCarry_ = 0;
};

}  // namespace sp
