// Runs slingparty-tool as an author would and checks its exit codes and its one-line errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/TempDir.h"
#include "../support/ToolRun.h"

#ifdef SP_TOOL_EXE
namespace sp {
namespace {

using test::ReadAll;
using test::RunTool;
using test::ToolRun;

// The last case names a table that was never written, yet the message must be about the scene, so
// the scene is looked up before the table is reported missing.
TEST(KeywordsToolTest, BadArgumentsFailWithOneClearLine) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* message;
  };
  const Case cases[] = {
      {{}, 2, "no command given"},
      {{"frobnicate"}, 2, "unknown command 'frobnicate'"},
      {{"keywords"}, 2, "say export or import"},
      {{"keywords", "merge", "x.csv"}, 2, "say export or import"},
      {{"keywords", "export"}, 2, "no FILE given"},
      {{"keywords", "export", "a.csv", "b.csv"}, 2, "unexpected argument 'b.csv'"},
      {{"keywords", "export", "a.csv", "--scene"}, 2, "--scene needs a scene resource path"},
      // A scene is named by its resource path, which never leaves the asset folders.
      {{"keywords", "export", "a.csv", "--scene", "../tests/assets/Localize/Labels"}, 2, "leaves its folder"},
      {{"keywords", "export", "a.csv", "--scene", "/etc/passwd"}, 2, "must be relative"},
      {{"keywords", "import", "a.csv", "--scene", "Scene/NoSuchScene"}, 3, "no scene 'Scene/NoSuchScene'"},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const auto& a : c.args) label += a + " ";
    SCOPED_TRACE(label);
    // A new folder for each case, so a file left by one case cannot upset the check for a.csv in
    // the next.
    test::TempDir dir;
    ToolRun run = RunTool(c.args, dir);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // Exactly one newline means one message line that is also properly ended.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // A refused export must not leave an empty or partial table behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.csv")));
  }
}

TEST(KeywordsToolTest, HelpListsTheKeywordsCommand) {
  test::TempDir dir;
  ToolRun run = RunTool({"help"}, dir);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("keywords export|import FILE"), std::string::npos) << run.out;
}

TEST(KeywordsToolTest, ExportsAndImportsTheMainScenesKeys) {
  test::TempDir dir;
  const std::string file = dir.File("Keyword.csv");
  ToolRun exported = RunTool({"keywords", "export", file}, dir);
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  EXPECT_EQ(ReadAll(file).rfind("\xEF\xBB\xBF"
                                "KEY,JP,EN,ZH_CN",
                                0),
            0u);

  // A key shared by several labels is exported once per label, so the skeleton itself may not
  // import again. The game's own table imports, with a row for every key of the main scene.
  ToolRun table =
      RunTool({"keywords", "import", std::string(SP_SOURCE_DIR) + "/assets/Text/Keyword.csv"}, dir);
  EXPECT_EQ(table.exitCode, 0) << table.err;
  EXPECT_EQ(table.out.find("converter keys the file lacks"), std::string::npos) << table.out;
}

TEST(KeywordsToolTest, ARepeatedKeyFailsTheImport) {
  test::TempDir dir;
  const std::string file = dir.File("Keyword.csv");
  std::ofstream(file, std::ios::binary) << "KEY,JP,EN,ZH_CN\nA,1,1,1\nA,2,2,2";
  ToolRun run = RunTool({"keywords", "import", file}, dir);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("\"A\""), std::string::npos) << run.err;
}

}  // namespace
}  // namespace sp
#endif
