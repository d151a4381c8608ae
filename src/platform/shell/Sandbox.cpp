#include "platform/shell/Sandbox.h"

#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Scene.h"

namespace sp {

Sandbox::Sandbox(uint64_t seed, double startTime) : clock_(Time::Save()), random_(Random::SaveState()) {
  Log::SetMuted(true);
  Audio::PushSilence();
  PhysicsSystem::PushIsolated();
  Time::Saved start;
  start.time = start.unscaledTime = startTime;
  Time::Restore(start);
  Random::Seed(seed);
  scene_ = std::make_unique<Scene>();  // current until it goes
  scene_->SetUnseen(true);
}

Sandbox::~Sandbox() {
  scene_.reset();  // its colliders leave the isolated world while it is still the current one
  PhysicsSystem::PopIsolated();
  Random::RestoreState(random_);
  Time::Restore(clock_);
  Audio::PopSilence();
  Log::SetMuted(false);
}

void Sandbox::Step(float seconds) {
  Time::BeginFrame(seconds);
  PhysicsSystem::Get().Step(Time::DeltaTime());
  scene_->Tick();
}

}  // namespace sp
