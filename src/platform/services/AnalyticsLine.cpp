/*
 * Builds one analytics event as a line of JSON stamped with the current UTC time.
 */
#include "platform/services/AnalyticsLine.h"

#include <ctime>
#include <nlohmann/json.hpp>

namespace sp {

namespace {

std::string UtcNowText() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return buffer;
}

}  // namespace

std::string AnalyticsLine(const std::string& name, const AnalyticsService::Parameters& parameters) {
  nlohmann::json line = {{"time", UtcNowText()}, {"event", name}, {"parameters", parameters}};
  // Indent -1 keeps it on one line; the default error handler would throw on invalid UTF-8.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace sp
