#pragma once
// The analytics event service: it takes named events with text parameters. Its callbacks (none
// that the game uses) would arrive on the main thread at the scene object named at
// initialisation. One service is current for the whole process: the null service, which drops
// everything, until Install replaces it. The key and app identifiers are secrets: no service
// writes them to the log, a file or the screen.

#include <map>
#include <memory>
#include <string>

namespace sp {

class AnalyticsService {
 public:
  using Parameters = std::map<std::string, std::string>;

  virtual ~AnalyticsService() = default;

  // Readies the service to take its key, which Initialize hands over.
  virtual void SetKey() = 0;
  virtual void SetAppId(const std::string& appId) = 0;
  // `receiverName`: the scene object that receives the service's callbacks.
  virtual void Initialize(const std::string& key, const std::string& receiverName) = 0;
  // May come before Initialize; it is taken like any other.
  virtual void SendEvent(const std::string& name, const Parameters& parameters) = 0;

  static AnalyticsService& Current();
  // Makes `service` current (null: the null service).
  static void Install(std::unique_ptr<AnalyticsService> service);
};

class NullAnalyticsService final : public AnalyticsService {
 public:
  void SetKey() override {}
  void SetAppId(const std::string&) override {}
  void Initialize(const std::string&, const std::string&) override {}
  void SendEvent(const std::string&, const Parameters&) override {}
};

}  // namespace sp
