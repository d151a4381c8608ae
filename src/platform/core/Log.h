#pragma once
// The engine log: one switch for the whole app, and sinks that receive every line written
// while it is on (stderr, a file given with --log, and a capture that tests read).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/TextForm.h"

namespace sp::Log {

// Lines are dropped while the log is off. It starts off; the game's settings switch it.
void SetEnabled(bool on);
bool Enabled();
// Keeps the log on whatever SetEnabled is told later (--log asks for every line).
void ForceOn();
// Drops every line, even a forced log's, while muted (a simulation run beside the game must not
// write the game's log). Errors still go out. Mutes nest: each SetMuted(true) needs its false.
void SetMuted(bool muted);

// Writes one line (no line end inside) to every sink while the log is on.
void Write(std::string_view line);

// "Name(a, b)" for the given arguments, in their text forms.
template <typename... Args>
void Call(std::string_view name, const Args&... args) {
  if (Enabled()) Write(CallText(name, args...));
}

// Errors of content and outside input: always written, to stderr and every sink, even
// while the log is off.
void Error(std::string_view line);

// A sink receives each line without its line end. Returns an id for RemoveSink.
using Sink = std::function<void(std::string_view)>;
int AddSink(Sink sink);
void RemoveSink(int id);
// Opens (truncating) a file that receives every line; false, with the reason in `why` when
// given, when it cannot be opened or is neither a regular file nor a device (a FIFO, which would
// wait for a reader, a socket or a folder: refused without waiting).
bool OpenFile(const std::string& path, std::string* why = nullptr);
// Whether lines also go to stderr (off until told; the executable turns it on when no --log
// file takes the lines).
void SetEchoToStderr(bool on);

// Collects the lines written while it lives, for tests.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  const std::vector<std::string>& Lines() const { return lines_; }
  bool Contains(std::string_view line) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  int id_;
};

}  // namespace sp::Log
