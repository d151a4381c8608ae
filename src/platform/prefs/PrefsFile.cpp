#include "platform/prefs/PrefsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

// The desktop's store is a file. A write goes to a temporary file beside it, which is synced,
// renamed over the old file, and the folder synced, so a kill at any moment leaves the old or
// the new text on disk, never a broken one.

namespace sp::PrefsFile {

namespace {

std::string ErrnoText() { return std::strerror(errno); }

// Writes all of `data` to `fd`, riding out short writes and signals.
bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Creates the folder and its missing parents, readable by the user only.
bool MakeDirs(const std::string& dir) {
  if (dir.empty()) return false;
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  size_t slash = dir.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeDirs(dir.substr(0, slash))) return false;
  return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

ReadResult Read(const std::string& path, std::string& out, std::string& error) {
  // Never through a link, and without waiting (a FIFO would block until someone writes to it);
  // then checked for what it is: only a regular file of a sane size is ours to read.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::Missing;
    error = errno == ELOOP ? "is a symbolic link" : ErrnoText();
    return ReadResult::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = "is not a regular file";
    return ReadResult::Failed;
  }
  const auto tooLarge = [&] {
    ::close(fd);
    error = "is larger than " + std::to_string(kMaxBytes / (1024 * 1024)) + " MB";
    return ReadResult::Failed;
  };
  if (st.st_size > kMaxBytes) return tooLarge();
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = ErrnoText();
      ::close(fd);
      return ReadResult::Failed;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
    if (out.size() > static_cast<size_t>(kMaxBytes)) return tooLarge();  // it grew while it was read
  }
  ::close(fd);
  return ReadResult::Ok;
}

bool Write(const std::string& dir, const std::string& path, const std::string& text, std::string& error) {
  const std::string tmp = path + ".tmp";
  auto fail = [&](const std::string& what) {
    error = what + ": " + ErrnoText();
    ::unlink(tmp.c_str());
    return false;
  };
  MakeDirs(dir);
  // A new file every time, never through a link: whatever stands at the temporary name (left by a
  // run that was killed mid-flush, or a link planted to have us overwrite its target) is removed
  // first; unlinking a link removes the link, not its target. The data folder's lock keeps other
  // games of ours away, so nothing else of ours writes there meanwhile.
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 3; ++attempt) {
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) return fail("remove the old " + tmp);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return fail("create " + tmp);
  if (!WriteAll(fd, text)) {
    ::close(fd);
    return fail("write " + tmp);
  }
  if (::fsync(fd) != 0) {
    ::close(fd);
    return fail("sync " + tmp);
  }
  if (::close(fd) != 0) return fail("close " + tmp);
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename " + tmp + " to " + path);
  // The rename itself is durable only once the folder is synced.
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) {
    error = "open " + dir + " to sync it: " + ErrnoText();
    return false;
  }
  bool synced = ::fsync(dirFd) == 0;
  if (!synced) error = "sync " + dir + ": " + ErrnoText();
  ::close(dirFd);
  return synced;
}

std::string MoveAside(const std::string& path, const std::string& base, std::string& error) {
  std::string aside = base;
  struct stat st {};
  for (int n = 1; ::lstat(aside.c_str(), &st) == 0; ++n) aside = base + "-" + std::to_string(n);
  if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
  error = ErrnoText();
  return {};
}

bool PrepareDir(const std::string& dir, std::string& error) {
  errno = 0;
  if (!MakeDirs(dir)) {
    const int why = errno;
    struct stat st {};
    error = ::stat(dir.c_str(), &st) == 0 || why == 0 ? "it is not a folder" : std::strerror(why);
    return false;
  }
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    error = ErrnoText();
    return false;
  }
  return true;
}

}  // namespace sp::PrefsFile
