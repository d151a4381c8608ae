// The game as a whole, headless: a level played through, its busiest frame, the start-up to
// the first drawn frame and the memory of a level. Targets (docs/PERFORMANCE.md):
// BM_Game_LevelHeadless ≥ 20,000 frames per CPU second, BM_Game_BusiestFrame ≤ 0.5 ms,
// BM_Game_StartUp ≤ 250 ms to the first drawn frame, BM_Game_LevelMemory ≤ 150 MB resident.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/MasterData.h"
#include "platform/app/App.h"
#include "play/PlayManager.h"
#include "play/PlayerController.h"
#include "qa/HeadlessGame.h"

namespace sp {
namespace {

const std::string kAssets;  // none of its own: the game's main scene and stages
constexpr uint64_t kSeed = 31;

// A fresh folder under the system's temporary folder, removed with what is in it.
struct ScratchDir {
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sp-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

// The first level played once by the built-in player with winning aims and its input
// recorded, on a portrait screen `width` pixels wide; the benchmarks replay that input, so the
// look-ahead costs nothing there.
struct RecordedLevel {
  explicit RecordedLevel(int width) : width(width) {
    test::HeadlessGame game({.assets = kAssets,
                             .dataDir = dir.path + "/record",
                             .seed = kSeed,
                             .platform = RuntimePlatform::Desktop,
                             .levels = 1,
                             .sloppiness = 0,
                             .record = input(),
                             .screenWidth = width,
                             .screenHeight = width * 16 / 9});
    while (!App::QuitRequested() && frames < 100000) {
      game.Frame();
      ++frames;
    }
  }
  std::string input() const { return dir.path + "/level.txt"; }
  std::string screen() const { return std::to_string(width) + "x" + std::to_string(width * 16 / 9); }
  int width;
  ScratchDir dir;
  int64_t frames = 0;
};

// The phone's screen (1080 × 1920, the headless default) or the desktop window's (540 × 960).
const RecordedLevel& Level(int width = 1080) {
  static RecordedLevel phone(1080);
  if (width == 1080) return phone;
  static RecordedLevel window(540);
  return window;
}

void BM_Game_LevelHeadless(benchmark::State& state) {
  const RecordedLevel& level = Level();
  int64_t frames = 0, run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      test::HeadlessGame game({.assets = kAssets,
                               .dataDir = level.dir.path + "/play" + std::to_string(run++),
                               .seed = kSeed,
                               .platform = RuntimePlatform::Desktop,
                               .autoplay = false,
                               .replay = level.input()});
      state.ResumeTiming();
      for (int64_t i = 0; i < level.frames; ++i) game.Frame();
      frames += level.frames;
      state.PauseTiming();
      if (MasterData::PlayerClass::level != 2) state.SkipWithError("the replay did not clear the level");
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(frames);
  state.counters["frames_per_level"] = static_cast<double>(level.frames);
}
BENCHMARK(BM_Game_LevelHeadless)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Stage 10 (the one with the most objects) with every ally joined, launched straight ahead;
// the frame of that launch that costs most, found once and then measured again and again.
struct BusyLaunch {
  explicit BusyLaunch(const std::string& dataDir)
      : game({.assets = kAssets,
              .dataDir = dataDir,
              .seed = kSeed,
              .platform = RuntimePlatform::Desktop,
              .autoplay = false}) {
    game.Frame();
    manager = game.scene().FindWithTag("GameController")->GetComponent<PlayManager>();
    manager->LevelIntialize(2);
    manager->StageInitialize(10);
    game.Frame();
    for (SceneObject* ally : game.scene().FindGameObjectsWithTag("Ally")) manager->ChangeFollower(ally);
    game.Frame();
    PlayerController& player = *manager->Status.playerController;
    shot = manager->StartRoutine(player.ShotPlayer(Vector3::Forward()));
  }
  test::HeadlessGame game;
  PlayManager* manager = nullptr;
  RoutineHandle shot;
};

void BM_Game_BusiestFrame(benchmark::State& state) {
  ScratchDir dir;
  // Find the costliest frame of the launch (the best of three timings of each frame).
  std::vector<double> cost;
  for (int pass = 0; pass < 3; ++pass) {
    BusyLaunch launch(dir.path);
    for (size_t i = 0; launch.shot.Running() && i < 1000; ++i) {
      auto t0 = std::chrono::steady_clock::now();
      launch.game.Frame();
      double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      if (cost.size() <= i) cost.resize(i + 1, 1e9);
      cost[i] = std::min(cost[i], s);
    }
  }
  const size_t busiest = static_cast<size_t>(std::max_element(cost.begin(), cost.end()) - cost.begin());
  size_t followers = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      BusyLaunch launch(dir.path);
      followers = launch.manager->Status.followers.size();
      for (size_t i = 0; i < busiest; ++i) launch.game.Frame();
      state.ResumeTiming();
      launch.game.Frame();
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.counters["frame"] = static_cast<double>(busiest);
  state.counters["followers"] = static_cast<double>(followers);
}
BENCHMARK(BM_Game_BusiestFrame)->Unit(benchmark::kMicrosecond)->Iterations(30);

// Runs the game executable with `args` and waits; returns its wall time in seconds and its
// peak resident memory in bytes.
struct Run {
  double seconds = 0;
  double peakBytes = 0;
  int status = -1;
};
Run RunGame(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string exe = SP_GAME_EXE;
  argv.push_back(exe.data());
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  Run r;
  rusage usage{};
  wait4(pid, &r.status, 0, &usage);
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  r.peakBytes = static_cast<double>(usage.ru_maxrss) * 1024;
  return r;
}

// From the process's start to the end of its first frame, drawn offscreen (the process's whole
// life with --frames 1, so a little more: the first frame's end and the shutdown).
void BM_Game_StartUp(benchmark::State& state) {
  ScratchDir dir;
  for (auto _ : state) {
    Run r = RunGame({"--frames", "1", "--data-dir", dir.path});
    if (!WIFEXITED(r.status) || WEXITSTATUS(r.status) != 0) state.SkipWithError("the game did not start");
    state.SetIterationTime(r.seconds);
  }
}
BENCHMARK(BM_Game_StartUp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// Peak resident memory of the executable over the recorded level, headless and drawn offscreen,
// on the screen the level was recorded on (so that its presses land where they did).
void BM_Game_LevelMemory(benchmark::State& state) {
  const bool drawn = state.range(0) != 0;
  const RecordedLevel& level = Level(static_cast<int>(state.range(1)));
  double peak = 0;
  for (auto _ : state) {
    ScratchDir dir;
    const std::string log = dir.path + "/log.txt";
    std::vector<std::string> args = {"--frames",   std::to_string(level.frames),
                                     "--seed",     std::to_string(kSeed),
                                     "--platform", "desktop",
                                     "--data-dir", dir.path,
                                     "--input",    level.input(),
                                     "--screen",   level.screen(),
                                     "--log",      log};
    if (!drawn) args.insert(args.begin(), "--headless");
    Run r = RunGame(args);
    // The replay must have cleared the level, as it did in the recording.
    std::ifstream in(log);
    bool cleared = false;
    for (std::string line; std::getline(in, line);) cleared = cleared || line == "ClearProcess";
    if (!WIFEXITED(r.status) || WEXITSTATUS(r.status) != 0 || !cleared)
      state.SkipWithError("the game did not clear the level");
    peak = std::max(peak, r.peakBytes);
    state.SetIterationTime(r.seconds);
  }
  state.counters["peak_MB"] = peak / (1024 * 1024);
}
BENCHMARK(BM_Game_LevelMemory)
    ->Args({0, 1080})
    ->Args({1, 540})  // the desktop window
    ->Args({1, 1080})
    ->ArgNames({"drawn", "width"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace
}  // namespace sp
