// The game killed (SIGKILL) at random moments of a play with frequent screen changes: the
// built-in player aims at random at three times the game's speed, so the prefs are saved at
// every screen it passes, several times a second. After every kill prefs.json must parse, be
// one whole state as the game writes it (every key of its save, byte for byte the store's
// own text), never go back to an older state (level and plays only rise), and load in the next
// run without being moved aside.
//
// The game runs in a child process: this test again, in the child's role. SP_KILL_ROUNDS sets
// the number of kills (default 100; the long run is 1000).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "../support/Files.h"
#include "../support/TempDir.h"
#include "platform/prefs/PrefsStore.h"
#include "qa/HeadlessGame.h"

namespace sp {
namespace {

using test::ReadAll;

constexpr const char* kChild = "SP_KILL_CHILD";  // the data folder of the child's game
constexpr int kDefaultRounds = 100;

[[noreturn]] void PlayUntilKilled(const std::string& dataDir) {
  alarm(60);  // ends by itself should the parent die first
  test::HeadlessGame::Options options;
  options.dataDir = dataDir;
  options.seed = static_cast<uint64_t>(getpid());
  options.platform = RuntimePlatform::Android;
  options.budget = 0;  // every aim at random
  options.sloppiness = 0;
  options.gameSpeed = 3;
  test::HeadlessGame game(options);
  for (;;) game.Frame();
}

int Rounds() {
  const char* n = std::getenv("SP_KILL_ROUNDS");
  return n && std::atoi(n) > 0 ? std::atoi(n) : kDefaultRounds;
}

TEST(GameKill, EveryKillLeavesOneWholeSavedState) {
  if (const char* dir = std::getenv(kChild)) PlayUntilKilled(dir);

  test::TempDir dir;
  const std::string file = dir.File(PrefsStore::kFileName);
  std::mt19937 rng(4242);
  // From the start of the process: start-up, the first screens and a good many saves.
  std::uniform_int_distribution<long> delayMs(20, 1500);
  const std::string self = "/proc/" + std::to_string(getpid()) + "/exe";
  int level = 0, plays = 0, changed = 0;
  std::string last;
  const int rounds = Rounds();
  for (int round = 0; round < rounds; ++round) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      setenv(kChild, dir.Path().c_str(), 1);
      execl(self.c_str(), self.c_str(), "--gtest_filter=GameKill.*", static_cast<char*>(nullptr));
      _exit(127);
    }
    const long ms = delayMs(rng);
    timespec ts{ms / 1000, (ms % 1000) * 1000000};
    nanosleep(&ts, nullptr);
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "round " << round << ": the game ended on its own (status " << status << ")";

    if (!std::filesystem::exists(file)) {
      ASSERT_TRUE(last.empty()) << "round " << round << ": prefs.json vanished";
      continue;
    }
    const std::string text = ReadAll(file);
    PrefsStore store(dir.Path());
    ASSERT_TRUE(std::filesystem::exists(file)) << "round " << round << ": moved aside as unreadable:\n"
                                               << text;
    ASSERT_EQ(store.Serialize(), text) << "round " << round << ": not a whole state of the store";
    for (const char* key : {"vibration", "adHide", "level", "money", "playNum", "startDateTime"})
      ASSERT_TRUE(store.HasKey(key)) << "round " << round << ": no \"" << key << "\" in\n" << text;
    EXPECT_GE(store.GetInt("level"), level) << "round " << round << ": an older state came back";
    EXPECT_GE(store.GetInt("playNum"), plays) << "round " << round << ": an older state came back";
    level = store.GetInt("level");
    plays = store.GetInt("playNum");
    if (text != last) ++changed;
    last = text;
  }
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
  // The kills fell among saves, not only before the first one.
  EXPECT_GT(changed, rounds / 4) << "the saved state changed in only " << changed << " of " << rounds
                                 << " rounds";
  std::printf("kill: %d kills, the state changed in %d; at level %d after %d plays\n", rounds, changed, level,
              plays);
}

}  // namespace
}  // namespace sp
