#pragma once
// One game per data folder. Two games saving into the same prefs.json take turns replacing each
// other's state, and a save of one can be read back half-made by the other; so the runner holds
// this lock on the data folder for the whole run, and a second game on the same folder stops at
// its start instead.
//
// Desktop: an advisory lock (flock) on "<data dir>/slingparty.lock", which also holds the
// process id of its holder so that the second game can name it. The operating system lets go of
// the lock when the process ends, however it ends; the file itself stays. Main thread only.

#include <string>

namespace sp {

class DataDirLock {
 public:
  static constexpr const char* kFileName = "slingparty.lock";

  DataDirLock() = default;
  ~DataDirLock() { Release(); }
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  // Takes the lock on `dataDir` (an existing folder) until Release or the end of the object. False
  // with one line in `error` naming the folder, and the other process when it is known, when
  // another game holds it or the lock file cannot be made.
  bool Acquire(const std::string& dataDir, std::string& error);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace sp
