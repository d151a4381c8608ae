/*
 * Chooses the ad service by platform and hands it, with a file-backed analytics service, to the
 * static Install of each service class, which takes ownership; uninstalling passes null to both
 * instead.
 */
#include "platform/services/ServiceSetup.h"

#include <memory>

#include "platform/services/FileAnalyticsService.h"
#include "platform/services/HouseAdService.h"
#include "platform/services/NullAdService.h"

namespace sp {

void ServiceSetup::Install(RuntimePlatform platform, const std::string& dataDir) {
  if (platform == RuntimePlatform::Android)
    AdService::Install(std::make_unique<HouseAdService>());
  else
    AdService::Install(std::make_unique<NullAdService>());
  AnalyticsService::Install(std::make_unique<FileAnalyticsService>(dataDir));
}

void ServiceSetup::Uninstall() {
  AdService::Install(nullptr);
  AnalyticsService::Install(nullptr);
}

}  // namespace sp
