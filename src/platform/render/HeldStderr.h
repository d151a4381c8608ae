#pragma once
// Holds back what is written on the process's standard error while it lives, at the level of the
// file descriptor, so that what libraries print straight to it is held too. Replay writes it out
// after all (the end of the object does the same); Drop forgets it. Used around SDL's probe of
// the video drivers, where the libraries of drivers that find nothing print their complaints
// ("XDG_RUNTIME_DIR is invalid") although another driver is then chosen. Main thread only.

#include <cstdio>

namespace sp {

class HeldStderr {
 public:
  // Starts holding; when standard error cannot be redirected, holds nothing and lets it through.
  HeldStderr();
  ~HeldStderr() { Replay(); }
  HeldStderr(const HeldStderr&) = delete;
  HeldStderr& operator=(const HeldStderr&) = delete;

  void Replay() { Restore(true); }
  void Drop() { Restore(false); }

 private:
  void Restore(bool writeHeld);

  int saved_ = -1;  // the real standard error while it is held
  std::FILE* held_ = nullptr;
};

}  // namespace sp
