#include <emscripten/emscripten.h>

#include "platform/services/AnalyticsLine.h"
#include "platform/services/FileAnalyticsService.h"

// In the browser the events go to the console, one message a line, and stay in the page's
// storage under "slingparty:<data dir>/analytics.jsonl" as the desktop's file would hold them.
// The stored record keeps the newest 256 KB of lines: an analytics file on a phone's browser is
// for looking at, not for growing without end.

namespace {

// The bodies are JavaScript, which clang-format would break ('===' into '== =').
// clang-format off
EM_JS(void, sp_analytics_append, (const char* key, const char* line), {
  var text = UTF8ToString(line);
  var lineEnd = String.fromCharCode(10);
  console.log("analytics: " + text.slice(0, -1));
  try {
    var storage = window.localStorage;
    var name = UTF8ToString(key);
    var kept = (storage.getItem(name) || "") + text;
    var limit = 256 * 1024;
    if (kept.length > limit) kept = kept.slice(kept.indexOf(lineEnd, kept.length - limit) + 1);
    storage.setItem(name, kept);
  } catch (e) {
    // No storage (a private window that refuses it): the console still has every event.
  }
});
// clang-format on

}  // namespace

namespace sp {

FileAnalyticsService::FileAnalyticsService(std::string dataDir) {
  path_ = dataDir.empty() ? std::string(kFileName) : dataDir + "/" + kFileName;
}

FileAnalyticsService::~FileAnalyticsService() = default;

void FileAnalyticsService::Initialize(const std::string& /*key*/, const std::string& /*receiverName*/) {
  // No account: the key is not kept, so it can never reach the console or the storage.
  initialized_ = true;
}

bool FileAnalyticsService::Open() { return true; }

void FileAnalyticsService::SendEvent(const std::string& name, const Parameters& parameters) {
  sp_analytics_append(("slingparty:" + path_).c_str(), AnalyticsLine(name, parameters).c_str());
}

}  // namespace sp
