#include "platform/prefs/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sp {

namespace {

// The holder's process id as it wrote it, or empty when the file holds none.
std::string HolderOf(int fd) {
  char buf[32] = {};
  ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  std::string pid;
  for (ssize_t i = 0; i < n && buf[i] >= '0' && buf[i] <= '9'; ++i) pid += buf[i];
  return pid;
}

}  // namespace

bool DataDirLock::Acquire(const std::string& dataDir, std::string& error) {
  Release();
  const std::string path = dataDir + "/" + kFileName;
  // Never through a link: a planted one would have us create or lock a file of someone else's.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot use the data folder '" + dataDir + "': cannot make its lock file " + path + ": " +
            std::strerror(errno);
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    const std::string holder = HolderOf(fd);
    ::close(fd);
    if (why == EWOULDBLOCK) {
      error = "the data folder '" + dataDir + "' is in use by another slingparty (" +
              (holder.empty() ? std::string("its process id is not known") : "process " + holder) + ")";
    } else {
      error = "cannot use the data folder '" + dataDir + "': cannot lock " + path + ": " + std::strerror(why);
    }
    return false;
  }
  // Ours now: say who holds it, for the next game that finds it taken.
  const std::string pid = std::to_string(static_cast<long long>(::getpid())) + "\n";
  if (::ftruncate(fd, 0) != 0 ||
      ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
    // The lock holds all the same; only the name of the holder is missing.
  }
  fd_ = fd;
  return true;
}

void DataDirLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing lets go of the lock
  fd_ = -1;
}

}  // namespace sp
