// The cost of the keyword look-ups that a screen's labels make before their first frame: every
// look-up scans the table from its first line, so a screen of n labels costs n scans.
#include <benchmark/benchmark.h>

#include "input_text/LocalizeSetting.h"
#include "platform/content/Resources.h"
#include "platform/content/TextAsset.h"

namespace sp {
namespace {

// One look-up of the last row of the game's own table.
void BM_GetKeyword_LastRowOfTheGamesTable(benchmark::State& state) {
  Resources::SetSearchPath({});
  const TextAsset table = TextAsset::Load("Text/Keyword");
  for (auto _ : state) benchmark::DoNotOptimize(LocalizeSetting::GetKeyword("MONEY", &table));
}
BENCHMARK(BM_GetKeyword_LastRowOfTheGamesTable)->Unit(benchmark::kMicrosecond);

// A table of 500 rows, looked up for a key that is not there (the longest scan).
void BM_GetKeyword_Miss500Rows(benchmark::State& state) {
  TextAsset table{"made-up", "KEY,JP,EN,ZH_CN"};
  for (int i = 0; i < 500; ++i)
    table.text += "\nROW_" + std::to_string(i) + ",日本語の文,An English text,中文文本";
  for (auto _ : state) benchmark::DoNotOptimize(LocalizeSetting::GetKeyword("ABSENT", &table));
}
BENCHMARK(BM_GetKeyword_Miss500Rows)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sp
