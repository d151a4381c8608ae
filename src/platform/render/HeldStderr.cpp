/*
 * Points the standard error descriptor at a temporary file, then puts the saved duplicate back
 * and, if asked, copies the held text out.
 */
#include "platform/render/HeldStderr.h"

#include <unistd.h>

namespace sp {

HeldStderr::HeldStderr() {
  std::fflush(stderr);
  held_ = std::tmpfile();
  if (!held_) return;
  saved_ = ::dup(STDERR_FILENO);
  if (saved_ < 0 || ::dup2(::fileno(held_), STDERR_FILENO) < 0) {
    if (saved_ >= 0) ::close(saved_);
    saved_ = -1;
    std::fclose(held_);
    held_ = nullptr;
  }
}

void HeldStderr::Restore(bool writeHeld) {
  // Makes a second call do nothing, such as the destructor's after Drop.
  if (!held_) return;
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
  saved_ = -1;
  if (writeHeld) {
    std::rewind(held_);
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, held_)) > 0;) std::fwrite(buf, 1, n, stderr);
    std::fflush(stderr);
  }
  std::fclose(held_);
  held_ = nullptr;
}

}  // namespace sp
