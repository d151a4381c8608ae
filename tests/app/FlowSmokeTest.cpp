// The whole game, headless, on its own content: the start screen, a tap that aims and launches,
// a few hundred frames of play. Any failed look-up of the content on the way (a missing child,
// template or widget) is logged as a content error; there must be none.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/Command.h"
#include "../support/TempDir.h"

namespace sp {
namespace {

struct GameRun {
  int exitCode = -1;
  std::string output;
  std::vector<std::string> log;
};

GameRun RunGame(const test::TempDir& dir, const std::string& input, const std::string& extra) {
  std::ofstream(dir.File("input.txt")) << input;
  const std::string cmd = std::string(SP_GAME_EXE) + " --headless --frames 400 --seed 3 --data-dir " +
                          dir.File("data") + " --input " + dir.File("input.txt") + " --log " +
                          dir.File("log.txt") + " " + extra + " 2>&1";
  const test::CommandRun command = test::RunCommand(cmd);
  GameRun run{command.exitCode, command.output, {}};
  std::ifstream log(dir.File("log.txt"));
  for (std::string line; std::getline(log, line);) run.log.push_back(line);
  return run;
}

bool HasLine(const GameRun& run, const std::string& start) {
  for (const auto& l : run.log)
    if (l.rfind(start, 0) == 0) return true;
  return false;
}

TEST(FlowSmoke, StartThenPlayRunsWithoutContentErrorsInEveryLanguage) {
  // Headless screens are 1080 × 1920: a press low in the middle lands on no button, below the
  // player, so it starts the play and aims up the field; the release launches.
  const std::string input =
      "20 down 540 240\n"
      "23 move 520 180\n"
      "26 move 500 120\n"
      "30 up 500 120\n";
  for (const char* language : {"english", "japanese", "chinese-simplified"}) {
    test::TempDir dir;
    const GameRun run = RunGame(dir, input, std::string("--language ") + language);
    ASSERT_EQ(run.exitCode, 0) << language << ": " << run.output;
    for (const auto& line : run.log)
      EXPECT_EQ(line.find("content error"), std::string::npos) << language << ": " << line;
    EXPECT_TRUE(HasLine(run, "StartProcess")) << language;
    EXPECT_TRUE(HasLine(run, "PlayProcess")) << language;
    EXPECT_TRUE(HasLine(run, "ShotPlayer(")) << language << ": the tap should have launched the player";
    EXPECT_TRUE(HasLine(run, "StageInitialize(1)")) << language;
  }
}

}  // namespace
}  // namespace sp
