#include "platform/core/RunFaults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#include "platform/core/Log.h"

namespace sp::RunFaults {

namespace {
int gContent = 0;
int gOutput = 0;
// The content errors already written: a callback that fails every frame (a trigger callback that
// looks up an object nobody made) would otherwise fill the screen with one line.
std::set<std::string, std::less<>> gSeen;
}  // namespace

void Content(std::string_view line) {
  ++gContent;
  if (gSeen.find(line) != gSeen.end()) return;
  gSeen.emplace(line);
  Log::Error(line);
}

void Output(std::string_view line) {
  ++gOutput;
  Log::Error(line);
}

int OpenOutputFile(const std::string& path, std::string& why) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = errno == ENXIO ? "is not a regular file" : std::strerror(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode))) {
    ::close(fd);
    why = "is not a regular file";
    return -1;
  }
  // Truncated only once it is known to be a file; blocking again for the writes.
  if ((S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) || ::fcntl(fd, F_SETFL, 0) != 0) {
    why = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  return fd;
}

int ContentCount() { return gContent; }
int OutputCount() { return gOutput; }

void Reset() {
  gContent = gOutput = 0;
  gSeen.clear();
}

}  // namespace sp::RunFaults
