// The soak: the built-in player aims at random through stage after stage (each launch is one
// attempt at a stage, won, lost or missed), on Android with its house ads, under the
// sanitizers. After every stage nothing is left behind: each fresh stage starts with the same
// number of live scene objects as the first time it was played after the warm-up, and the
// resident memory stays within 5% of what it was then. Leaks, use after free and undefined
// behaviour end the run with a sanitizer report.
//
// It runs in a child process of its own, so that AddressSanitizer's quarantine of freed memory
// can be kept small and the resident memory measures the game rather than the quarantine.
// SP_SOAK_ATTEMPTS sets the number of attempts (default 300; the long soak is 10000).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "../support/HeadlessGame.h"
#include "../support/TempDir.h"
#include "platform/scene/Object.h"
#include "play/PlayManager.h"

namespace sp {
namespace {

constexpr const char* kChild = "SP_SOAK_CHILD";
constexpr int kDefaultAttempts = 300;
constexpr int kWarmUpAttempts = 40;  // the banner is built, the quarantine filled, every pool grown
constexpr float kGameSpeed = 3;      // the game's test speed: three seconds of play a frame-second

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

void Soak(int attempts) {
  test::TempDir dir;
  test::HeadlessGame game({.assets = std::string(SP_SOURCE_DIR) + "/tests/assets/Autoplay",
                           .dataDir = dir.Path(),
                           .seed = 20261222,
                           .platform = RuntimePlatform::Android,
                           .budget = 0,
                           .sloppiness = 0});
  Time::SetTimeScale(kGameSpeed);
  PlayManager* manager = game.scene().FindWithTag("GameController")->GetComponent<PlayManager>();
  ASSERT_NE(manager, nullptr);

  std::map<std::string, size_t> baseline;  // live objects at the first launch of a fresh stage
  Ref<SceneObject> stage;
  long baselineKb = 0, peakKb = 0;
  int attempt = 0, stagesChecked = 0;
  bool wasShooting = false;
  // A launch lasts at most 20 s of play; a stage attempt with its screens, well under 2000 frames.
  const int64_t frameLimit = static_cast<int64_t>(attempts) * 2000;
  for (int64_t frame = 0; attempt < attempts; ++frame) {
    ASSERT_LT(frame, frameLimit) << "the player stopped playing at attempt " << attempt;
    game.Frame();
    const bool shooting = manager->Status.shooting;
    if (shooting && !wasShooting) {
      ++attempt;
      if (attempt == kWarmUpAttempts) baselineKb = ResidentKilobytes();
      if (attempt > kWarmUpAttempts) peakKb = std::max(peakKb, ResidentKilobytes());
      SceneObject* now = game.Stage();
      if (now && now != stage.get()) {
        stage = now;
        const size_t live = Object::LiveCount();
        if (attempt >= kWarmUpAttempts) {
          auto [it, first] = baseline.emplace(now->name(), live);
          EXPECT_EQ(live, it->second) << now->name() << " at attempt " << attempt << " began with " << live
                                      << " live objects, " << it->second << " the first time";
          if (!first) ++stagesChecked;
        }
      }
    }
    wasShooting = shooting;
  }
  EXPECT_GT(stagesChecked, 0) << "no stage was played twice after the warm-up";
  EXPECT_LE(peakKb, baselineKb + baselineKb / 20)
      << "resident memory grew from " << baselineKb << " kB to " << peakKb << " kB";
  std::printf(
      "soak: %d attempts, %d stages checked again, %zu kinds of stage; resident %ld kB after the warm-up, at "
      "most %ld kB\n",
      attempt, stagesChecked, baseline.size(), baselineKb, peakKb);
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
