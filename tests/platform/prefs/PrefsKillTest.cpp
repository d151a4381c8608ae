// A child process flushes the store in a loop with changing values and is killed with
// SIGKILL at random moments; after every kill the file must parse and hold one whole state.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "../../support/TempDir.h"
#include "platform/prefs/PrefsStore.h"

namespace sp {
namespace {

// Every state the child writes: the counter n in all six keys, so a torn state shows.
void WriteState(PrefsStore& store, int n) {
  store.SetInt("vibration", n % 2);
  store.SetInt("adHide", n % 3);
  store.SetInt("level", n);
  store.SetInt("money", n * 7);
  store.SetInt("playNum", -n);
  store.SetString("startDateTime", "state " + std::to_string(n) + std::string(n % 50, '.'));
}

[[noreturn]] void ChildLoop(const std::string& dir) {
  // Stop by itself should the parent die before killing it.
  alarm(30);
  PrefsStore store(dir);
  int n = store.GetInt("level", 0);
  for (;;) {
    WriteState(store, ++n);
    store.Flush();
  }
}

void SleepMicroseconds(long us) {
  timespec ts{us / 1000000, (us % 1000000) * 1000};
  nanosleep(&ts, nullptr);
}

TEST(PrefsKill, KillAtAnyMomentLeavesOneWholeState) {
  test::TempDir dir;
  std::mt19937 rng(12345);
  std::uniform_int_distribution<long> delay(0, 4000);  // microseconds before the kill
  int lastSeen = 0;
  int killsMidRun = 0;
  constexpr int kKills = 200;
  for (int round = 0; round < kKills; ++round) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) ChildLoop(dir.Path());
    SleepMicroseconds(delay(rng));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own";
    ++killsMidRun;

    if (!std::filesystem::exists(dir.File("prefs.json"))) {
      ASSERT_EQ(lastSeen, 0) << "round " << round << ": the file vanished after state " << lastSeen;
      continue;
    }
    PrefsStore store(dir.Path());
    ASSERT_TRUE(std::filesystem::exists(dir.File("prefs.json")))
        << "round " << round << ": moved aside as corrupt";
    int n = store.GetInt("level", -1);
    ASSERT_GE(n, lastSeen) << "round " << round << ": an older state came back";
    PrefsStore expected;
    WriteState(expected, n);
    ASSERT_EQ(store.Serialize(), expected.Serialize()) << "round " << round << ": a torn state";
    lastSeen = n;
  }
  EXPECT_EQ(killsMidRun, kKills);
  EXPECT_GT(lastSeen, 0) << "no flush ever finished";
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
}

}  // namespace
}  // namespace sp
