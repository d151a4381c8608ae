/*
 * Holds the process's one ad service, never null, and drives it from the frame loop.
 */
#include "platform/services/AdService.h"

#include "platform/core/Time.h"
#include "platform/scene/FrameLoop.h"
#include "platform/services/NullAdService.h"

namespace sp {

namespace {
std::unique_ptr<AdService>& Slot() {
  static std::unique_ptr<AdService> service = std::make_unique<NullAdService>();
  return service;
}
}  // namespace

std::string ToText(const AdReward& reward) { return CallText("Reward", reward.label, reward.amount); }

AdService& AdService::Current() { return *Slot(); }

void AdService::Install(std::unique_ptr<AdService> service) {
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    // Looks up the current service on every run, so one hook also serves later replacements.
    FrameLoop::On(FrameLoop::Phase::Input, [] { Current().Pump(Time::UnscaledDeltaTime()); });
  }
  // The assignment destroys the previous service, so references from Current() end here.
  Slot() = service ? std::move(service) : std::make_unique<NullAdService>();
}

}  // namespace sp
