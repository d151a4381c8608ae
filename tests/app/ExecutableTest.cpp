// The executable's contract: its exit codes and its one-line errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "../support/Command.h"
#include "../support/TempDir.h"

namespace sp {
namespace {

using RunResult = test::CommandRun;  // the output holds stdout and stderr together

RunResult RunGame(const std::string& args) {
  return test::RunCommand(std::string(SP_GAME_EXE) + " " + args + " 2>&1");
}

TEST(Executable, HeadlessRunExitsCleanlyAndWritesItsFiles) {
  test::TempDir dir;
  RunResult r =
      RunGame("--headless --frames 60 --data-dir " + dir.Path() + "/data --log " + dir.Path() + "/log.txt");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(std::filesystem::exists(dir.Path() + "/log.txt"));
}

// Writes `text` to `path`, making its folders.
void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

TEST(Executable, BadInputGivesItsExitCodeAndOneClearLine) {
  test::TempDir dir;
  const std::string d = dir.Path();
  // Each content folder overrides one file of the built-in assets.
  WriteFile(d + "/broken/Scene/Main.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})");
  WriteFile(d + "/malformed/Scene/Main.json", "{\"objects\": [");
  WriteFile(d + "/huge/Scene/Main.json", R"({"objects": [{"position": [1e999, 0, 0]}]})");
  WriteFile(d + "/services/Settings/Services.json", R"({"adSdkKey": "k", "trackerKey": )");
  WriteFile(d + "/physics/Settings/Physics.json", R"({"gravity": "down"})");
  WriteFile(d + "/store/Settings/Store.json", R"({"storeUrl": "https://example.com"})");
  WriteFile(d + "/notemplate/Scene/Main.json", R"({"objects": [{"template": "Object/Nowhere"}]})");
  WriteFile(d + "/stagenotemplate/Stage/Stage1.json",
            R"({"object": {"children": [{"template": "Prop/Nowhere"}]}})");
  WriteFile(d + "/dotdot/Scene/Main.json", R"({"objects": [{"template": "../../etc/passwd"}]})");
  WriteFile(d + "/absolute/Scene/Main.json", R"({"objects": [{"template": "/etc/passwd"}]})");
  WriteFile(
      d + "/tabledotdot/Scene/Main.json",
      R"({"objects": [{"components": [{"type": "LocalizeSetting", "keywordTextAsset": "../Secret"}]}]})");
  WriteFile(d + "/good/Text/Note.txt", "an asset folder with nothing to override\n");
  WriteFile(d + "/bad-input.txt", "1 down 540\n");
  WriteFile(d + "/a-file", "");
  const std::string data = " --data-dir " + d + "/data";
  const std::string run = "--headless --frames 1" + data;
  struct Case {
    const char* label;
    std::string args;
    int exitCode;
    const char* mentions;  // null: a clean run that says nothing
  } cases[] = {
      // the command line
      {"unknown option", "--bogus", 2, "--bogus"},
      {"stray argument", "--headless stray", 2, "unexpected argument 'stray'"},
      {"missing value", "--frames", 2, "--frames"},
      {"value on a flag", "--headless=yes", 2, "--headless takes no value"},
      {"bad number", "--headless --frames ten", 2, "ten"},
      {"bad frame time", "--headless --dt 0", 2, "--dt"},
      {"bad screen", "--headless --screen 10by20", 2, "10by20"},
      {"bad platform", "--headless --platform amiga", 2, "amiga"},
      {"bad language", "--headless --language klingon", 2, "klingon"},
      {"bad culture", run + " --culture xx-!!", 2, "xx-!!"},
      {"bad screenshot", "--screenshot shot.png", 2, "shot.png"},
      {"screenshot of a headless run", "--headless --screenshot shot.png@1", 2, "--headless draws none"},
      {"unwritable screenshot", "--frames 1 --screenshot " + d + "/no/such/shot.png@1" + data, 2,
       "cannot write the screenshot"},
      {"missing assets folder", run + " --assets /no/such/folder", 2, "/no/such/folder"},
      {"missing input file", run + " --input " + d + "/no-input.txt", 2, "no-input.txt:0: cannot be read"},
      {"malformed input file", run + " --input " + d + "/bad-input.txt", 2, "bad-input.txt:1: expected"},
      {"unwritable record file", run + " --record " + d + "/no/such/record.txt", 2,
       "record.txt: cannot be written"},
      {"unwritable log file", run + " --log " + d + "/no/such/log.txt", 2, "cannot write the log file"},
      {"data folder under a file", "--headless --frames 1 --data-dir " + d + "/a-file/data", 2,
       "cannot use the data folder"},
      // ".." in a folder given on the command line is a folder like any other
      {"assets folder through ..", run + " --assets " + d + "/broken/../good", 0, nullptr},
      // broken content
      {"unknown component", run + " --assets " + d + "/broken", 3, "unknown component 'Nope'"},
      {"malformed scene", run + " --assets " + d + "/malformed", 3, "malformed JSON"},
      {"number out of range", run + " --assets " + d + "/huge", 3, "Scene/Main.json: malformed JSON"},
      {"broken service settings", run + " --assets " + d + "/services", 3, "Settings/Services.json"},
      {"broken physics settings", run + " --assets " + d + "/physics", 3, "Settings/Physics.json"},
      {"broken store settings", run + " --assets " + d + "/store", 3, "Settings/Store.json"},
      {"missing template in the scene", run + " --assets " + d + "/notemplate", 3,
       "Scene/Main.json: /objects/0: missing template 'Object/Nowhere'"},
      {"missing template in a stage", run + " --assets " + d + "/stagenotemplate", 3,
       "Stage/Stage1.json: /object/children/0: missing template 'Prop/Nowhere'"},
      {"template path with ..", run + " --assets " + d + "/dotdot", 3, "leaves its folder"},
      {"absolute template path", run + " --assets " + d + "/absolute", 3, "must be relative"},
      {"keyword table path with ..", run + " --assets " + d + "/tabledotdot", 3,
       "/objects/0/components/0: resource path '../Secret' leaves its folder"},
  };
  for (const auto& c : cases) {
    RunResult r = RunGame(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.label << ": " << r.output;
    if (!c.mentions) {
      EXPECT_EQ(r.output, "") << c.label;
      continue;
    }
    EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.label << ": " << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << c.label << ": " << r.output;
    EXPECT_EQ(r.output.rfind("slingparty: ", 0), 0u) << c.label << ": " << r.output;
  }
}

}  // namespace
}  // namespace sp
