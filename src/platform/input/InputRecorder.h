#pragma once
// Writes what an input state took into its snapshots, in the --input format, so that a recorded
// session replays to the same frames. Lines are flushed as they are written: a run that is
// killed keeps what it recorded. A new file is readable by the user only. A write that fails (a
// full disk) stops the recording with one error line, counted as a fault of the run (RunFaults.h).

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/input/InputState.h"

namespace sp {

class InputRecorder {
 public:
  // False when the file cannot be opened for writing or does not take the header line.
  // False, with the reason in `why` when given and known, when it cannot be written (a FIFO,
  // a socket or a folder is refused without waiting; see RunFaults::OpenOutputFile).
  bool Open(const std::string& path, std::string* why = nullptr);
  bool isOpen() const { return out_ != nullptr; }
  // Writes one applied event as happening in `frame`.
  void Write(uint64_t frame, const InputState::Applied& e);
  void Close();

 private:
  std::unique_ptr<FILE, int (*)(FILE*)> out_{nullptr, &std::fclose};
  std::string path_;
};

}  // namespace sp
