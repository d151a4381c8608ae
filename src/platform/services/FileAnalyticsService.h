#pragma once
// The analytics service of this build: every event is appended to `<data dir>/analytics.jsonl`
// as one JSON object a line, its keys in alphabetical order,
//   {"event":"clear","parameters":{"level":"3","play_time":"12.5","score":"40"},"time":"2024-05-01T12:00:00Z"}
// ("time" in UTC, to the second). The file is created readable and writable by its owner only
// (0600). The key and the app identifier are kept in memory only and never written. A file that
// cannot be opened or written is reported once on the error log; the game goes on.
// Texts that are not valid UTF-8 are written with U+FFFD in place of the broken bytes.

#include <string>

#include "platform/services/AnalyticsService.h"

namespace sp {

class FileAnalyticsService final : public AnalyticsService {
 public:
  explicit FileAnalyticsService(std::string dataDir);
  ~FileAnalyticsService() override;
  FileAnalyticsService(const FileAnalyticsService&) = delete;
  FileAnalyticsService& operator=(const FileAnalyticsService&) = delete;

  static constexpr const char* kFileName = "analytics.jsonl";
  const std::string& path() const { return path_; }
  bool initialized() const { return initialized_; }

  void SetKey() override {}
  void SetAppId(const std::string& appId) override { appId_ = appId; }
  void Initialize(const std::string& key, const std::string& receiverName) override;
  void SendEvent(const std::string& name, const Parameters& parameters) override;

 private:
  bool Open();

  std::string path_;
  std::string appId_;
  bool initialized_ = false;
  // The desktop's file; the browser's twin keeps the events in the page's storage instead.
  [[maybe_unused]] int fd_ = -1;
  [[maybe_unused]] bool reported_ = false;  // an I/O failure has been logged
};

}  // namespace sp
