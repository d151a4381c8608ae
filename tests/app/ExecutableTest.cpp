// The executable's contract: its exit codes and its one-line errors.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "../support/TempDir.h"

namespace sp {
namespace {

struct RunResult {
  int exitCode;
  std::string output;  // stdout and stderr together
};

RunResult RunGame(const std::string& args) {
  std::string cmd = std::string(SP_GAME_EXE) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 512> buf{};
  while (p && fgets(buf.data(), buf.size(), p)) out += buf.data();
  int status = p ? pclose(p) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(Executable, HeadlessRunExitsCleanlyAndWritesItsFiles) {
  test::TempDir dir;
  RunResult r = RunGame("--headless --frames 60 --data-dir " + dir.Path() + "/data --log " + dir.Path() + "/log.txt");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(std::filesystem::exists(dir.Path() + "/log.txt"));
}

TEST(Executable, BadInputGivesItsExitCodeAndOneClearLine) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.Path() + "/broken/Scene");
  std::ofstream(dir.Path() + "/broken/Scene/Main.json") << R"({"objects": [{"components": [{"type": "Nope"}]}]})";
  std::filesystem::create_directories(dir.Path() + "/malformed/Scene");
  std::ofstream(dir.Path() + "/malformed/Scene/Main.json") << "{\"objects\": [";
  const std::string data = " --data-dir " + dir.Path() + "/data";
  struct Case {
    const char* label;
    std::string args;
    int exitCode;
    const char* mentions;
  } cases[] = {
      {"unknown option", "--bogus", 2, "--bogus"},
      {"missing value", "--frames", 2, "--frames"},
      {"bad number", "--headless --frames ten", 2, "ten"},
      {"bad screen", "--headless --screen 10by20", 2, "10by20"},
      {"bad platform", "--headless --platform amiga", 2, "amiga"},
      {"bad culture", "--headless --frames 1 --culture xx-!!" + data, 2, "xx-!!"},
      {"missing assets folder", "--headless --frames 1 --assets /no/such/folder" + data, 2, "/no/such/folder"},
      {"unknown component", "--headless --frames 1 --assets " + dir.Path() + "/broken" + data, 3, "unknown component 'Nope'"},
      {"malformed scene", "--headless --frames 1 --assets " + dir.Path() + "/malformed" + data, 3, "malformed JSON"},
  };
  for (const auto& c : cases) {
    RunResult r = RunGame(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.label << ": " << r.output;
    EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.label << ": " << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << c.label << ": " << r.output;
  }
}

}  // namespace
}  // namespace sp
