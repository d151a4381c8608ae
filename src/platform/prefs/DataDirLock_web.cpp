#include "platform/prefs/DataDirLock.h"

// The browser's storage belongs to the page's origin, and the page runs one game; there is no
// folder to lock. (Two tabs of the same page share the storage: each save writes the whole
// progress at once, so the last save wins, whole.)

namespace sp {

bool DataDirLock::Acquire(const std::string&, std::string&) {
  fd_ = 0;
  return true;
}

void DataDirLock::Release() { fd_ = -1; }

}  // namespace sp
