#pragma once
// One analytics event as the game records it: a JSON object on one line, its keys in
// alphabetical order, "time" in UTC to the second, and U+FFFD in place of bytes that are not
// UTF-8, ended by a line end:
//   {"event":"clear","parameters":{"level":"3","play_time":"12.5","score":"40"},"time":"2024-05-01T12:00:00Z"}

#include <string>

#include "platform/services/AnalyticsService.h"

namespace sp {

std::string AnalyticsLine(const std::string& name, const AnalyticsService::Parameters& parameters);

}  // namespace sp
