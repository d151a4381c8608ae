/*
 * Holds the process's analytics service, created as the null one on first use.
 */
#include "platform/services/AnalyticsService.h"

namespace sp {

namespace {
std::unique_ptr<AnalyticsService>& Slot() {
  static std::unique_ptr<AnalyticsService> service = std::make_unique<NullAnalyticsService>();
  return service;
}
}  // namespace

AnalyticsService& AnalyticsService::Current() { return *Slot(); }

void AnalyticsService::Install(std::unique_ptr<AnalyticsService> service) {
  // The replaced service is destroyed here, so references from Current() must not be kept.
  Slot() = service ? std::move(service) : std::make_unique<NullAnalyticsService>();
}

}  // namespace sp
