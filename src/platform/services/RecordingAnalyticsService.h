#pragma once
// An analytics service for tests: it records every call, in order, and sends nothing.

#include <string>
#include <vector>

#include "platform/services/AnalyticsService.h"

namespace sp {

class RecordingAnalyticsService final : public AnalyticsService {
 public:
  struct Event {
    std::string name;
    Parameters parameters;
  };

  int setKeyCalls = 0;
  std::vector<std::string> appIds;  // every SetAppId, in order
  struct Initialization {
    std::string key, receiverName;
  };
  std::vector<Initialization> initializations;
  std::vector<Event> events;
  // The calls by name ("SetKey", "SetAppId", "Initialize", "SendEvent"), in order.
  std::vector<std::string> calls;

  void SetKey() override {
    ++setKeyCalls;
    calls.push_back("SetKey");
  }
  void SetAppId(const std::string& appId) override {
    appIds.push_back(appId);
    calls.push_back("SetAppId");
  }
  void Initialize(const std::string& key, const std::string& receiverName) override {
    initializations.push_back({key, receiverName});
    calls.push_back("Initialize");
  }
  void SendEvent(const std::string& name, const Parameters& parameters) override {
    events.push_back({name, parameters});
    calls.push_back("SendEvent");
  }
};

}  // namespace sp
