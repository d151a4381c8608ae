#include "platform/input/InputRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/RunFaults.h"
#include "platform/input/InputScript.h"

namespace sp {

bool InputRecorder::Open(const std::string& path, std::string* why) {
  Close();
  std::string reason;
  const int fd = RunFaults::OpenOutputFile(path, reason);
  if (fd < 0) {
    if (why) *why = reason;
    return false;
  }
  out_.reset(::fdopen(fd, "w"));
  if (!out_) {
    ::close(fd);
    return false;
  }
  path_ = path;
  // The header is written at once, so that a file that takes nothing fails now, at the start.
  if (std::fputs("# slingparty input: <frame> down|move|up <x> <y> | <frame> key <name>\n", out_.get()) < 0 ||
      std::fflush(out_.get()) != 0) {
    out_.reset();
    return false;
  }
  return true;
}

void InputRecorder::Write(uint64_t frame, const InputState::Applied& a) {
  if (!out_) return;
  ScriptEvent e;
  e.frame = frame;
  e.position = a.position;
  switch (a.kind) {
    case InputState::Applied::Kind::Down:
      e.kind = ScriptEvent::Kind::Down;
      break;
    case InputState::Applied::Kind::Move:
      e.kind = ScriptEvent::Kind::Move;
      break;
    case InputState::Applied::Kind::Up:
      e.kind = ScriptEvent::Kind::Up;
      break;
    case InputState::Applied::Kind::Key:
      if (!InputScript::KnownKey(a.key)) return;  // the script has no name for it
      e.kind = ScriptEvent::Kind::Key;
      e.key = a.key;
      break;
  }
  std::string line = InputScript::Format(e) + '\n';
  if (std::fwrite(line.data(), 1, line.size(), out_.get()) != line.size() || std::fflush(out_.get()) != 0) {
    // The recording would be missing events from here on: stop it, say so once, and let the
    // exit code tell.
    const int why = errno;
    out_.reset();
    RunFaults::Output("slingparty: cannot write the record file '" + path_ + "': " + std::strerror(why) +
                      "; the recording stops at frame " + std::to_string(frame));
  }
}

void InputRecorder::Close() { out_.reset(); }

}  // namespace sp
