// The soak: the built-in player aims at random through stage after stage (each launch is one
// attempt at a stage, won, lost or missed), on Android with its house ads, under the
// sanitizers. After every stage nothing is left behind: when a stage gives way to the next, the
// live scene objects (with their components) outside the new stage, leaving out those made in
// the last two seconds of play (pop-ups, effects and ads come and go with the moment) and the
// last obstacle hit's effect, are as many as at the first change of stage after the warm-up (a
// failure names the objects that differ); and the resident memory stays within
// 5% of what it was after the warm-up. Leaks, use after free and undefined behaviour end the run
// with a sanitizer report.
//
// It runs in a child process of its own, so that AddressSanitizer's quarantine of freed memory
// can be kept small and the resident memory measures the game rather than the quarantine.
// SP_SOAK_ATTEMPTS sets the number of attempts (default 300; the long soak is 10000).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "../support/Command.h"
#include "../support/TempDir.h"
#include "data/MasterData.h"
#include "platform/core/Time.h"
#include "platform/input/InputFeed.h"
#include "platform/scene/Object.h"
#include "platform/ui/UISelection.h"
#include "play/PlayManager.h"
#include "qa/HeadlessGame.h"

namespace sp {
namespace {

constexpr const char* kChild = "SP_SOAK_CHILD";
constexpr int kDefaultAttempts = 300;
constexpr float kGameSpeed = 3;       // the game's test speed: three seconds of play a frame-second
constexpr double kSettleSeconds = 2;  // of play: an object older than this is there to stay

// The banner is built, the quarantine filled and every pool grown in the first tenth of the run
// (at least 40 attempts, and at least kWarmUpFrames: short launches fill the quarantine slowly);
// the figures after it are the baselines.
int WarmUpAttempts(int attempts) { return std::max(40, attempts / 10); }
constexpr int64_t kWarmUpFrames = 12000;

long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * 4;
}

int Attempts() {
  const char* n = std::getenv("SP_SOAK_ATTEMPTS");
  return n && std::atoi(n) > 0 ? std::atoi(n) : kDefaultAttempts;
}

// Objects and their components, by the path of the object.
using Census = std::map<std::string, size_t>;

size_t Total(const Census& c) {
  size_t n = 0;
  for (const auto& [path, count] : c) n += count;
  return n;
}

// The paths whose counts differ between two censuses, with both counts.
std::string Difference(const Census& was, const Census& now) {
  std::string out;
  auto add = [&](const std::string& path) {
    const size_t a = was.contains(path) ? was.at(path) : 0, b = now.contains(path) ? now.at(path) : 0;
    if (a != b) out += "\n  " + path + ": " + std::to_string(a) + " -> " + std::to_string(b);
  };
  for (const auto& [path, count] : was) add(path);
  for (const auto& [path, count] : now)
    if (!was.contains(path)) add(path);
  return out;
}

// When each live scene object was first seen, in seconds of play.
class Ages {
 public:
  // Notes the objects that are new since the last call.
  void Look(const Scene& scene, double now) {
    scene.Visit([&](SceneObject& o) { born_.try_emplace(Key(o), now); });
  }
  // The live objects and components outside `stage` and `kept` that are older than
  // kSettleSeconds, by the path of their object. Forgets the objects that are gone.
  Census Settled(const Scene& scene, const SceneObject* stage, const SceneObject* kept, double now) {
    Look(scene, now);
    std::map<Id, double> alive;
    Census census;
    std::function<void(SceneObject&, const std::string&)> count = [&](SceneObject& o,
                                                                      const std::string& above) {
      const std::string path = above.empty() ? o.name() : above + "/" + o.name();
      if (now - born_.at(Key(o)) >= kSettleSeconds) census[path] += 1 + o.components().size();
      for (size_t i = 0; i < o.childCount(); ++i) count(*o.child(i), path);
    };
    for (size_t i = 0; i < scene.rootCount(); ++i)
      if (scene.root(i) != stage && scene.root(i) != kept) count(*scene.root(i), "");
    for (const auto& [id, born] : born_)
      if (Object::Lookup(id.first, id.second)) alive.emplace(id, born);
    born_ = std::move(alive);
    return census;
  }

 private:
  using Id = std::pair<uint32_t, uint32_t>;  // slot and generation
  static Id Key(const SceneObject& o) { return {o.slot(), o.generation()}; }
  std::map<Id, double> born_;
};

// The screens shown now (the active children of the UI root), for a message.
std::string Screens(const Scene& scene) {
  std::string out = "screens";
  if (SceneObject* canvas = scene.FindWithTag("GameController"))
    for (size_t i = 0; i < canvas->childCount(); ++i)
      if (canvas->child(i)->activeSelf()) out += " " + canvas->child(i)->name();
  return out;
}

void Soak(int attempts) {
  test::TempDir dir;
  test::HeadlessGame::Options options;
  options.dataDir = dir.Path();
  options.seed = 20261222;
  options.platform = RuntimePlatform::Android;
  options.budget = 0;  // every aim at random
  options.sloppiness = 0;
  options.gameSpeed = kGameSpeed;
  test::HeadlessGame game(options);
  PlayManager* manager = game.scene().FindWithTag("GameController")->GetComponent<PlayManager>();
  ASSERT_NE(manager, nullptr);

  Ages ages;
  Ref<SceneObject> stage;
  Census baseline;  // settled objects outside the stage at the first change after the warm-up
  long baselineKb = 0, peakKb = 0;
  int attempt = 0, changesChecked = 0, warmUp = WarmUpAttempts(attempts);
  bool wasShooting = false;
  // A launch lasts at most 20 s of play; a stage attempt with its screens, well under 2000 frames.
  constexpr int64_t kAttemptFrames = 2000;
  int64_t attemptFrame = 0;
  for (int64_t frame = 0; attempt < attempts; ++frame) {
    ASSERT_LT(frame - attemptFrame, kAttemptFrames)
        << "the player stopped playing after attempt " << attempt << ": " << Screens(game.scene())
        << ", level " << MasterData::PlayerClass::level << ", stage "
        << (game.Stage() ? game.Stage()->name() : "none") << ", time scale " << Time::TimeScale()
        << (Input::Captured() ? ", the input captured" : "") << ", selected "
        << ToText(UISelection::current()) << ", pointer " << ToText(Input::Frame().position);
    game.Frame();
    const bool shooting = manager->Status.shooting;
    if (shooting && !wasShooting) {
      attemptFrame = frame;
      ++attempt;
      // The warm-up ends at the first attempt after both its attempts and its frames.
      if (attempt == warmUp && frame < kWarmUpFrames) ++warmUp;
      if (attempt == warmUp) baselineKb = ResidentKilobytes();
      if (attempt > warmUp) peakKb = std::max(peakKb, ResidentKilobytes());
    }
    wasShooting = shooting;
    SceneObject* now = game.Stage();
    if (now == stage.get()) {
      ages.Look(game.scene(), Time::GetTime());
      continue;
    }
    stage = now;
    // The last obstacle hit's effect stays until the next hit replaces it: one at most, there or
    // not and of any age depending on the last launches, so it is left out.
    const Census settled = ages.Settled(game.scene(), now, manager->Status.hitEffect.get(), Time::GetTime());
    if (attempt < warmUp) continue;
    if (baseline.empty()) {
      baseline = settled;
      continue;
    }
    ++changesChecked;
    EXPECT_EQ(Total(settled), Total(baseline))
        << "at attempt " << attempt << ", " << (now ? now->name() : "no stage")
        << " coming: " << Total(settled) << " settled live objects outside the stage, " << Total(baseline)
        << " after the warm-up:" << Difference(baseline, settled);
  }
  EXPECT_GT(changesChecked, 0) << "no stage followed another after the warm-up";
  EXPECT_LE(peakKb, baselineKb + baselineKb / 20)
      << "resident memory grew from " << baselineKb << " kB to " << peakKb << " kB";
  std::printf(
      "soak: %d attempts, %d changes of stage with %zu settled objects outside the stage; resident %ld kB "
      "after the warm-up, at most %ld kB\n",
      attempt, changesChecked, Total(baseline), baselineKb, peakKb);
}

TEST(Soak, RandomAimsLeaveNoObjectsAndNoMemoryBehind) {
  if (std::getenv(kChild)) {
    Soak(Attempts());
    return;
  }
  // The child: this test again, with a small quarantine and the leak check at its exit.
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::string cmd = std::string(kChild) + "=1 ASAN_OPTIONS='" + (asan ? std::string(asan) + ":" : "") +
                    "quarantine_size_mb=16:detect_leaks=1' /proc/" + std::to_string(getpid()) +
                    "/exe --gtest_filter=Soak.RandomAimsLeaveNoObjectsAndNoMemoryBehind 2>&1";
  const test::CommandRun run = test::RunCommand(cmd);
  const std::string& output = run.output;
  EXPECT_EQ(run.exitCode, 0) << output;
  if (size_t at = output.find("soak: "); at != std::string::npos)
    std::printf("%s", output.substr(at, output.find('\n', at) - at + 1).c_str());
}

}  // namespace
}  // namespace sp
