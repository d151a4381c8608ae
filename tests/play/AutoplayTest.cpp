// The built-in player, through the executable as a user runs it: it plays on its own, a
// recording of its run replays to the very same game, and with no display it plays one level.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/TempDir.h"

namespace sp {
namespace {

struct GameRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// The game's own main scene and stages. The arguments are the test's own; paths come from the
// test's temporary folder.
GameRun Game(const std::string& env, const std::string& args) {
  const std::string cmd = env + " '" SP_GAME_EXE "' " + args + " 2>&1";
  GameRun r;
  FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 512> buf{};
  while (p && fgets(buf.data(), buf.size(), p)) r.output += buf.data();
  const int status = p ? pclose(p) : -1;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

int Count(const std::vector<std::string>& lines, const std::string& prefix) {
  int n = 0;
  for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
  return n;
}

TEST(Autoplay, ARecordedRunReplaysToTheSameGame) {
  test::TempDir dir;
  const std::string common = "--headless --seed 11 --frames 900 ";
  GameRun played = Game("", common + "--autoplay --record " + dir.File("run.txt") + " --data-dir " +
                                dir.File("a") + " --log " + dir.File("played.log"));
  ASSERT_EQ(played.exitCode, 0) << played.output;
  GameRun replayed = Game("", common + "--input " + dir.File("run.txt") + " --data-dir " + dir.File("b") +
                                  " --log " + dir.File("replayed.log"));
  ASSERT_EQ(replayed.exitCode, 0) << replayed.output;

  const std::vector<std::string> a = Lines(dir.File("played.log")), b = Lines(dir.File("replayed.log"));
  // It played: pressed on the start screen, launched, and met bosses.
  EXPECT_GE(Count(a, "PlayProcess"), 1);
  EXPECT_GE(Count(a, "ShotPlayer("), 2);
  EXPECT_GE(Count(a, "WinMatch(") + Count(a, "LoseMatch("), 2);
  EXPECT_GE(Lines(dir.File("run.txt")).size(), 10u) << "the record holds the presses, drags and releases";
  // Every line of the game's log, in order: the same launches, contacts and outcomes.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "the replay parts at line " << i + 1;
}

TEST(Autoplay, WithoutADisplayItPlaysALevelOnItsOwn) {
  test::TempDir dir;
  // A video driver that does not exist stands for a machine without a display.
  GameRun r = Game("SDL_VIDEODRIVER=none", "--seed 3 --frames 400 --data-dir " + dir.File("data"));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("one level played on its own"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("autoplay: Start screen"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Stage1, aims at"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Stage2, aims at"), std::string::npos) << "it went on past the first stage\n"
                                                                 << r.output;
}

}  // namespace
}  // namespace sp
