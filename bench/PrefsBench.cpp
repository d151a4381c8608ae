// Saving progress happens at every screen change; a flush of the six stored keys should take
// at most about 1 ms plus the disk sync.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/prefs/PrefsStore.h"

namespace {

void BM_Prefs_Flush(benchmark::State& state) {
  std::string pattern = std::filesystem::temp_directory_path().string() + "/sp-bench-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("cannot create a temporary folder");
    return;
  }
  {
    sp::PrefsStore store(pattern);
    int n = 0;
    for (auto _ : state) {
      store.SetInt("vibration", 1);
      store.SetInt("adHide", 0);
      store.SetInt("level", ++n);
      store.SetInt("money", n * 10);
      store.SetInt("playNum", n);
      store.SetString("startDateTime", "2026/12/22 21:05:09");
      if (!store.Flush()) state.SkipWithError("flush failed");
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(pattern, ec);
}
BENCHMARK(BM_Prefs_Flush)->Unit(benchmark::kMicrosecond);

}  // namespace
