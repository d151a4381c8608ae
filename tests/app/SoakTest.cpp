// The soak: the built-in player aims at random through stage after stage (each launch is one
// attempt at a stage, won, lost or missed), on Android with its house ads, under the
// sanitizers. After every stage nothing is left behind: when a stage gives way to the next, the
// live scene objects (with their components) outside the new stage, leaving out those made in
// the last two seconds of play (pop-ups, effects and ads come and go with the moment), are as
// many as at the first change of stage after the warm-up; and the resident memory stays within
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

#include "../support/HeadlessGame.h"
#include "../support/TempDir.h"
#include "platform/scene/Object.h"
#include "play/PlayManager.h"

namespace sp {
namespace {

constexpr const char* kChild = "SP_SOAK_CHILD";
constexpr int kDefaultAttempts = 300;
constexpr float kGameSpeed = 3;       // the game's test speed: three seconds of play a frame-second
constexpr double kSettleSeconds = 2;  // of play: an object older than this is there to stay

// The banner is built, the quarantine filled and every pool grown in the first tenth of the run
// (at least 40 attempts); the figures after it are the baselines.
int WarmUpAttempts(int attempts) { return std::max(40, attempts / 10); }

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

// When each live scene object was first seen, in seconds of play.
class Ages {
 public:
  // Notes the objects that are new since the last call.
  void Look(const Scene& scene, double now) {
    scene.Visit([&](SceneObject& o) { born_.try_emplace(Key(o), now); });
  }
  // The live objects and components outside `stage` that are older than kSettleSeconds. Forgets
  // the objects that are gone.
  size_t Settled(const Scene& scene, const SceneObject* stage, double now) {
    Look(scene, now);
    std::map<Id, double> alive;
    size_t n = 0;
    std::function<void(SceneObject&)> count = [&](SceneObject& o) {
      if (now - born_.at(Key(o)) >= kSettleSeconds) n += 1 + o.components().size();
      for (size_t i = 0; i < o.childCount(); ++i) count(*o.child(i));
    };
    for (size_t i = 0; i < scene.rootCount(); ++i)
      if (scene.root(i) != stage) count(*scene.root(i));
    for (const auto& [id, born] : born_)
      if (Object::Lookup(id.first, id.second)) alive.emplace(id, born);
    born_ = std::move(alive);
    return n;
  }

 private:
  using Id = std::pair<uint32_t, uint32_t>;  // slot and generation
  static Id Key(const SceneObject& o) { return {o.slot(), o.generation()}; }
  std::map<Id, double> born_;
};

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

  const int warmUp = WarmUpAttempts(attempts);
  Ages ages;
  Ref<SceneObject> stage;
  size_t baseline = 0;  // settled objects outside the stage at the first change after the warm-up
  long baselineKb = 0, peakKb = 0;
  int attempt = 0, changesChecked = 0;
  bool wasShooting = false;
  // A launch lasts at most 20 s of play; a stage attempt with its screens, well under 2000 frames.
  const int64_t frameLimit = static_cast<int64_t>(attempts) * 2000;
  for (int64_t frame = 0; attempt < attempts; ++frame) {
    ASSERT_LT(frame, frameLimit) << "the player stopped playing at attempt " << attempt;
    game.Frame();
    const bool shooting = manager->Status.shooting;
    if (shooting && !wasShooting) {
      ++attempt;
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
    const size_t settled = ages.Settled(game.scene(), now, Time::GetTime());
    if (attempt < warmUp) continue;
    if (baseline == 0) {
      baseline = settled;
      continue;
    }
    ++changesChecked;
    EXPECT_EQ(settled, baseline) << "at attempt " << attempt << ", " << (now ? now->name() : "no stage")
                                 << " coming: " << settled << " settled live objects outside the stage, "
                                 << baseline << " after the warm-up";
  }
  EXPECT_GT(changesChecked, 0) << "no stage followed another after the warm-up";
  EXPECT_LE(peakKb, baselineKb + baselineKb / 20)
      << "resident memory grew from " << baselineKb << " kB to " << peakKb << " kB";
  std::printf(
      "soak: %d attempts, %d changes of stage with %zu settled objects outside the stage; resident %ld kB "
      "after the warm-up, at most %ld kB\n",
      attempt, changesChecked, baseline, baselineKb, peakKb);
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
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string output;
  std::array<char, 512> buf{};
  while (fgets(buf.data(), buf.size(), p)) output += buf.data();
  const int status = pclose(p);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  if (size_t at = output.find("soak: "); at != std::string::npos)
    std::printf("%s", output.substr(at, output.find('\n', at) - at + 1).c_str());
}

}  // namespace
}  // namespace sp
