// The prefs file on arbitrary bytes, in a data folder of its own. A file the store takes must
// come back unchanged after a flush and a fresh load; any other file is moved aside, and the
// store starts empty. Nothing crashes, hangs or throws.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/prefs/PrefsStore.h"

namespace {

std::string& DataDir() {
  static std::string dir;
  return dir;
}

void RemoveDataDir() {
  std::error_code ec;
  std::filesystem::remove_all(DataDir(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/sp-fuzz-prefs-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  DataDir() = pattern;
  std::atexit(RemoveDataDir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  const std::string& dir = DataDir();
  const std::string file = dir + "/" + sp::PrefsStore::kFileName;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  sp::PrefsStore store(dir);
  if (fs::exists(file)) {
    // Taken as it is: what it holds survives a round trip through the file.
    if (!store.Flush()) std::abort();
    sp::PrefsStore again(dir);
    if (!fs::exists(file) || again.Serialize() != store.Serialize()) std::abort();
  } else if (store.Size() != 0) {
    std::abort();  // moved aside, yet something of it was kept
  }
  return 0;
}
