#include "platform/core/Log.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/core/RunFaults.h"

namespace sp::Log {

namespace {

struct State {
  bool enabled = false;
  bool forced = false;
  bool echo = false;
  int muted = 0;
  int nextId = 1;
  std::map<int, Sink> sinks;
  std::unique_ptr<FILE, int (*)(FILE*)> file{nullptr, &std::fclose};
  std::string filePath;
};

State& S() {
  static State s;
  return s;
}

void Emit(std::string_view line, bool toStderr) {
  State& s = S();
  if (toStderr) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  if (s.file) {
    const bool written =
        std::fprintf(s.file.get(), "%.*s\n", static_cast<int>(line.size()), line.data()) >= 0;
    if (std::fflush(s.file.get()) != 0 || !written) {
      // A full disk or a lost device: stop writing to the file, say so once, and let the exit code
      // tell that the log is incomplete. The file is closed first, so the report cannot recurse.
      const int why = errno;
      s.file.reset();
      RunFaults::Output("slingparty: cannot write the log file '" + s.filePath + "': " + std::strerror(why) +
                        "; the log stops here");
    }
  }
  for (auto& [id, sink] : s.sinks) sink(line);
}

}  // namespace

void SetEnabled(bool on) { S().enabled = on || S().forced; }
void ForceOn() { S().forced = S().enabled = true; }
bool Enabled() { return S().enabled && S().muted == 0; }
void SetMuted(bool muted) { S().muted += muted ? 1 : (S().muted > 0 ? -1 : 0); }

void Write(std::string_view line) {
  if (!Enabled()) return;
  Emit(line, S().echo);
}

void Error(std::string_view line) { Emit(line, true); }

int AddSink(Sink sink) {
  int id = S().nextId++;
  S().sinks.emplace(id, std::move(sink));
  return id;
}

void RemoveSink(int id) { S().sinks.erase(id); }

bool OpenFile(const std::string& path, std::string* why) {
  const auto fail = [why](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  // Readable by the user only: the log tells what the player did.
  std::string reason;
  const int fd = RunFaults::OpenOutputFile(path, reason);
  if (fd < 0) return fail(reason);
  FILE* f = ::fdopen(fd, "w");
  if (!f) {
    ::close(fd);
    return false;
  }
  S().file.reset(f);
  S().filePath = path;
  return true;
}

void SetEchoToStderr(bool on) { S().echo = on; }

Capture::Capture() : id_(AddSink([this](std::string_view l) { lines_.emplace_back(l); })) {}
Capture::~Capture() { RemoveSink(id_); }

bool Capture::Contains(std::string_view line) const {
  for (const auto& l : lines_)
    if (l == line) return true;
  return false;
}

}  // namespace sp::Log
