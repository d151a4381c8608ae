#pragma once
// A particle effect on a scene object. Play starts it (and, by default, the systems below it),
// Stop ends the emission and lets the living particles run out; IsAlive stays true while it
// emits or any particle lives. The simulation runs in Update on the scaled clock; the scene pass
// draws 3D effects as camera-facing quads, and effects with `ui` set are drawn in canvas pixels
// in the UI pass. The authored settings are the fields of ParticleSettings.

#include <vector>

#include "platform/core/Bounds.h"
#include "platform/render/ParticleSim.h"
#include "platform/render/Renderer.h"

namespace sp {

class ParticleSystem : public Renderer, public ParticleSettings {
  SP_COMPONENT(ParticleSystem)
 public:
  using Particle = ParticleSim::Particle;

  ParticleSystem();

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  // Alive while emitting or while any particle lives, in this system or (with children) below,
  // inactive ones included.
  bool IsAlive(bool withChildren = true) const;
  bool isPlaying() const { return sim_.emitting(); }
  // Removes every particle at once and stops.
  void Clear() { sim_.Clear(); }
  const std::vector<Particle>& particles() const { return sim_.particles(); }
  // Where a particle is drawn, in world space (canvas pixels for UI effects).
  Vector3 WorldPosition(const Particle& p) const;
  // The box of the living particles in world space (a zero box at the object when none lives).
  Bounds bounds() const override;

  // Advances the simulation by `seconds` (Update does this with the frame's delta time).
  void Simulate(float seconds);

  void Awake() override;
  void Update() override;
  void AuthoredFields(Fields& f) override;

 private:
  Emitter CurrentEmitter() const;
  ParticleSim sim_;
};

}  // namespace sp
