// The game's build and test switches (GameSetting in the real main scene) as a developer meets
// them: the game run as the executable, with the main scene's switches changed in an assets
// folder of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../support/Command.h"
#include "../support/Files.h"
#include "../support/TempDir.h"

namespace sp {
namespace {

using test::ReadAll;

// The game's own main scene with one authored text replaced, in `folder`/Scene/Main.json.
void WriteMainScene(const std::string& folder, const std::string& from, const std::string& to) {
  std::string text = ReadAll(std::string(SP_SOURCE_DIR) + "/assets/Scene/Main.json");
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  std::filesystem::create_directories(folder + "/Scene");
  std::ofstream(folder + "/Scene/Main.json", std::ios::binary) << text;
}

// Runs the game headless on the start screen for a second; `streams` picks what the output
// keeps (" 2>&1" for stderr too, " 2>&1 >/dev/null" for stderr alone).
test::CommandRun RunGame(const std::string& args, const std::string& streams) {
  return test::RunCommand(std::string(SP_GAME_EXE) + " --headless --frames 30 " + args + streams);
}

// cleanData wipes the store when the setting is enabled and again when it is disabled, and
// quitting disables it: the run's own save (the start screen's) is gone when the game has quit.
TEST(DebugSwitches, CleanDataWipesTheStoreAgainWhenTheGameQuits) {
  test::TempDir dir;
  WriteMainScene(dir.File("assets"), "\"cleanData\": false", "\"cleanData\": true");
  std::filesystem::create_directories(dir.File("data"));
  std::ofstream(dir.File("data/prefs.json")) << R"({"level": 4, "money": 300})";

  test::CommandRun r = RunGame("--assets " + dir.File("assets") + " --data-dir " + dir.File("data"), " 2>&1");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string saved = ReadAll(dir.File("data/prefs.json"));
  EXPECT_EQ(saved.find("level"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("money"), std::string::npos) << saved;
}

// hideDebug false switches the engine log on; without --log its lines go to standard error,
// with --log to the file alone, each line once.
TEST(DebugSwitches, ASwitchedOnLogGoesToStandardErrorUnlessAFileTakesIt) {
  test::TempDir dir;
  WriteMainScene(dir.File("assets"), "\"hideDebug\": true", "\"hideDebug\": false");
  const std::string args = "--assets " + dir.File("assets") + " --data-dir " + dir.File("data");
  constexpr const char* kLine = "StartProcess";

  test::CommandRun toStderr = RunGame(args, " 2>&1 >/dev/null");
  ASSERT_EQ(toStderr.exitCode, 0) << toStderr.output;
  EXPECT_NE(toStderr.output.find(std::string(kLine) + "\n"), std::string::npos) << toStderr.output;

  test::CommandRun toFile = RunGame(args + " --log " + dir.File("log.txt"), " 2>&1");
  ASSERT_EQ(toFile.exitCode, 0) << toFile.output;
  EXPECT_EQ(toFile.output.find(kLine), std::string::npos) << toFile.output;
  const std::string log = ReadAll(dir.File("log.txt"));
  const size_t first = log.find(std::string(kLine) + "\n");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find(std::string(kLine) + "\n", first + 1), std::string::npos) << "once: " << log;

  // Left hidden, the log says nothing anywhere.
  test::CommandRun hidden = RunGame("--data-dir " + dir.File("data2"), " 2>&1");
  EXPECT_EQ(hidden.exitCode, 0);
  EXPECT_EQ(hidden.output, "");
}

}  // namespace
}  // namespace sp
