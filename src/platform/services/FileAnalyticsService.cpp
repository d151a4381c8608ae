#include "platform/services/FileAnalyticsService.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/services/AnalyticsLine.h"

namespace sp {

FileAnalyticsService::FileAnalyticsService(std::string dataDir) {
  path_ = dataDir.empty() ? std::string(kFileName) : dataDir + "/" + kFileName;
}

FileAnalyticsService::~FileAnalyticsService() {
  if (fd_ >= 0) ::close(fd_);
}

void FileAnalyticsService::Initialize(const std::string& /*key*/, const std::string& /*receiverName*/) {
  // A local file needs no account; the key is not kept, so it can never reach the file.
  initialized_ = true;
}

bool FileAnalyticsService::Open() {
  if (fd_ >= 0) return true;
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd_ < 0 && !reported_) {
    reported_ = true;
    Log::Error("analytics: cannot open " + path_ + ": " + std::strerror(errno));
  }
  return fd_ >= 0;
}

void FileAnalyticsService::SendEvent(const std::string& name, const Parameters& parameters) {
  if (!Open()) return;
  const std::string text = AnalyticsLine(name, parameters);
  // One write per line: with O_APPEND a line is never interleaved with another writer's.
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (!reported_) {
        reported_ = true;
        Log::Error("analytics: cannot write " + path_ + ": " + std::strerror(errno));
      }
      return;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
}

}  // namespace sp
