#include "platform/shell/ProcessCopies.h"

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>

namespace sp::ProcessCopies {

namespace {

struct Copy {
  pid_t pid = -1;
  int pipe = -1;  // the read end: the task's result
};

// Writes all of `bytes`; false when the reader went away.
bool WriteAll(int fd, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Reads to the end of the pipe and reaps the copy; false unless it ended well.
bool Finish(const Copy& c, std::string& bytes) {
  char buffer[8192];
  for (;;) {
    const ssize_t n = read(c.pipe, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  close(c.pipe);
  int status = 0;
  while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void End(const Copy& c) {
  kill(c.pid, SIGKILL);
  close(c.pipe);
  int status = 0;
  while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// Starts the copy for task `i`; pid -1 when it could not be made.
Copy Start(int i, const std::function<std::string(int)>& task) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    int code = 1;
    try {
      code = WriteAll(fds[1], task(i)) ? 0 : 1;
    } catch (...) {
    }
    _exit(code);  // no exit handlers, no destructors: they belong to the process copied
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return {};
  }
  return {pid, fds[0]};
}

}  // namespace

bool Available() {
  // The threads of this process, one entry each.
  DIR* dir = opendir("/proc/self/task");
  if (!dir) return false;
  int threads = 0;
  while (const dirent* e = readdir(dir))
    if (e->d_name[0] != '.') ++threads;
  closedir(dir);
  return threads == 1;
}

int Run(int count, int parallel, const std::function<std::string(int)>& task,
        const std::function<bool(int, const std::string&)>& take) {
  std::deque<Copy> running;  // in the order of their tasks
  int next = 0, handed = 0;
  bool failed = false;
  while (handed < count) {
    while (!failed && next < count && static_cast<int>(running.size()) < std::max(1, parallel)) {
      const Copy c = Start(next, task);
      if (c.pid < 0) {
        failed = true;
        break;
      }
      running.push_back(c);
      ++next;
    }
    if (running.empty()) break;
    const Copy c = running.front();
    running.pop_front();
    std::string bytes;
    if (!Finish(c, bytes)) break;
    bool more = false;
    try {
      more = take(handed, bytes);
    } catch (...) {
      for (const Copy& r : running) End(r);
      throw;
    }
    ++handed;
    if (!more) break;
  }
  for (const Copy& c : running) End(c);
  return handed;
}

}  // namespace sp::ProcessCopies
