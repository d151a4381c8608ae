#pragma once
// Puts the services of a platform in place at start-up (the executable calls it once the
// command line is read): Android gets the local house-ad service, every other platform the
// null ad service (desktop has no ads; the iOS build would bring its own); analytics events go
// to <dataDir>/analytics.jsonl on every platform.
//
// Index of this room:
//   ServiceSetup.*    this set-up: the services of the platform put in place
//   AdService.*, NullAdService.h, HouseAdService.*, HouseAdOverlay.h, ScriptedAdService.*
//                     the ad services
//   AnalyticsService.*, FileAnalyticsService.*, RecordingAnalyticsService.h, AnalyticsLine.*
//                     the analytics services
//   ServiceEvent.h    an outside service's event and its handlers
//   ServiceSettings.* the services' keys (Settings/Services.json and the environment)

#include <string>

#include "platform/app/App.h"

namespace sp {

class ServiceSetup {
 public:
  static void Install(RuntimePlatform platform, const std::string& dataDir);
  // Back to the null services (at the end of a run, while the scene still exists).
  static void Uninstall();
};

}  // namespace sp
