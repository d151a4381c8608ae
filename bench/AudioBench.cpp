// The mixer's cost on the audio thread, as the output's callback asks for it: blocks of 512
// stereo frames at 48 kHz with 16 of the game's sounds playing at once, each at its own pitch and
// pan. The counter "core_percent" is the share of one core the mix takes in real time (the time
// of a block over the 10.7 ms it lasts); "allocs" the heap allocations a block makes (the
// allocation hook of AllocationCounter.cpp: the callback must make none). Also the start-up cost
// of reading the sounds' recipes and the music, the cost of each sound's and each track's first
// play (where its samples are made), and how deep the limiter cuts over 200 s of the built-in
// player's game with its music.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/audio/Audio.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/MusicPatterns.h"
#include "platform/audio/SoundBank.h"
#include "platform/content/Resources.h"
#include "qa/HeadlessGame.h"

namespace sp {
namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;
constexpr int kPlaying = 16;

void BM_Audio_MixerBlock(benchmark::State& state) {
  Resources::SetSearchPath({});
  const SoundBank bank = SoundBank::Load();
  Mixer mixer(kRate);
  std::vector<float> out(kBlock * 2);
  uint64_t allocations = 0, started = 0;
  std::chrono::duration<double> rendering{0};
  int64_t voices = 0;
  for (auto _ : state) {
    // Keep 16 playing: start again, round the bank, what has ended (the game thread's part).
    for (int i = mixer.ActiveVoices(); i < kPlaying; ++i, ++started) {
      const auto& samples = bank.at(static_cast<int>(started % static_cast<uint64_t>(bank.size()))).samples;
      mixer.Submit({.kind = Mixer::Command::Kind::Play,
                    .clip = {samples.data(), static_cast<uint32_t>(samples.size()), SoundBank::kSampleRate},
                    .gain = 0.3f,
                    .pitch = std::exp2(static_cast<float>(started % 7) / 12),
                    .pan = static_cast<float>(started % 5) * 0.4f - 0.8f});
    }
    bench::AllocationScope scope;
    const auto begin = std::chrono::steady_clock::now();
    mixer.Render(out.data(), kBlock);  // what the callback runs
    rendering += std::chrono::steady_clock::now() - begin;
    allocations += scope.Count();
    voices += mixer.ActiveVoices();
    benchmark::DoNotOptimize(out.data());
  }
  const double blockSeconds = static_cast<double>(kBlock) / kRate;
  const double iterations = static_cast<double>(state.iterations());
  state.counters["core_percent"] = rendering.count() / (iterations * blockSeconds) * 100;
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["voices"] =
      benchmark::Counter(static_cast<double>(voices), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Audio_MixerBlock)->Unit(benchmark::kMicrosecond);

// The sounds' recipes read and checked, as the game does when it starts: no samples made.
void BM_Audio_ReadSounds(benchmark::State& state) {
  Resources::SetSearchPath({});
  for (auto _ : state) benchmark::DoNotOptimize(SoundBank::Read().size());
}
BENCHMARK(BM_Audio_ReadSounds)->Unit(benchmark::kMillisecond);

// Every sound of the game made from its recipe (the authoring tool's bank; the game makes each
// on its first play, and only in a run that is heard).
void BM_Audio_MakeSounds(benchmark::State& state) {
  Resources::SetSearchPath({});
  for (auto _ : state) {
    SoundBank bank = SoundBank::Load();
    benchmark::DoNotOptimize(bank.size());
  }
}
BENCHMARK(BM_Audio_MakeSounds)->Unit(benchmark::kMillisecond);

// What a sound's first play adds to its frame: its samples made from its recipe. The counter
// "slowest_ms" is the costliest sound's (the label names it), its median over the iterations;
// the time is every sound's first play, one after another.
void BM_Audio_FirstPlay(benchmark::State& state) {
  Resources::SetSearchPath({});
  std::vector<std::vector<double>> seconds;
  int iterations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SoundBank bank = SoundBank::Read();
    seconds.resize(static_cast<size_t>(bank.size()));
    state.ResumeTiming();
    for (int i = 0; i < bank.size(); ++i) {
      const auto begin = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(bank.Make(i).samples.data());
      seconds[static_cast<size_t>(i)].push_back(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    state.PauseTiming();
    bank = {};  // freed outside the timing
    ++iterations;
    state.ResumeTiming();
  }
  const SoundBank names = SoundBank::Read();
  size_t slowest = 0;
  double slowestSeconds = 0;
  for (size_t i = 0; i < seconds.size(); ++i) {
    std::vector<double>& s = seconds[i];
    std::nth_element(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(s.size() / 2), s.end());
    if (s[s.size() / 2] > slowestSeconds) slowest = i, slowestSeconds = s[s.size() / 2];
  }
  state.SetLabel("slowest: " + names.at(static_cast<int>(slowest)).path);
  state.counters["slowest_ms"] = slowestSeconds * 1000;
  state.SetItemsProcessed(static_cast<int64_t>(iterations) * names.size());
}
BENCHMARK(BM_Audio_FirstPlay)->Unit(benchmark::kMillisecond);

// The music's patterns read at start-up: no samples are made until a track first plays.
void BM_Audio_ReadMusic(benchmark::State& state) {
  Resources::SetSearchPath({});
  for (auto _ : state) benchmark::DoNotOptimize(MusicPatterns::Load().size());
}
BENCHMARK(BM_Audio_ReadMusic)->Unit(benchmark::kMillisecond);

// A track's samples and notes, made on its first play (the first stage of its theme).
void BM_Audio_MakeTrack(benchmark::State& state) {
  Resources::SetSearchPath({});
  const MusicPatterns music = MusicPatterns::Load();
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(music.Build(i++ % music.size()).notes.size());
}
BENCHMARK(BM_Audio_MakeTrack)->Unit(benchmark::kMillisecond);

// 200 s (6000 frames) of the built-in player's game rendered as --audio-out renders it; the
// counter "deepest_cut_dB" is the most the limiter took at any moment (its target: under 3 dB).
void BM_Audio_AutoplayLimiter(benchmark::State& state) {
  for (auto _ : state) {
    // A fresh store every run: one that kept an earlier run's progress would play a later level.
    std::string dir = (std::filesystem::temp_directory_path() / "slingparty-bench-limiter-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
      state.SkipWithError("no scratch folder");
      return;
    }
    Resources::SetSearchPath({});
    std::string error;
    if (!Audio::OpenFiles(dir + ".wav", "", error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    Audio::Start({.device = false, .seed = 5});
    {
      test::HeadlessGame game({.dataDir = dir, .seed = 5});
      for (int frame = 0; frame < 6000; ++frame) game.Frame();
    }
    state.counters["deepest_cut_dB"] = -20 * std::log10(Audio::DeepestLimiterGain());
    Audio::Stop();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::remove(dir + ".wav", ec);
  }
}
BENCHMARK(BM_Audio_AutoplayLimiter)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace sp
