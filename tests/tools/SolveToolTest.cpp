// Runs slingparty-tool solve as a level designer would: its arguments, its report and its picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/TempDir.h"
#include "../support/ToolRun.h"

#ifdef SP_TOOL_EXE
namespace sp {
namespace {

using test::ReadAll;

test::ToolRun Solve(std::vector<std::string> args, const test::TempDir& dir) {
  args.insert(args.begin(), "solve");
  return test::RunTool(args, dir);
}

TEST(SolveToolTest, BadArgumentsFailWithOneClearLine) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* message;
  } cases[] = {
      {{}, 2, "no STAGE given"},
      {{"1", "2"}, 2, "unexpected argument '2'"},
      {{"1", "--directions"}, 2, "--directions needs a value"},
      {{"1", "--directions", "0"}, 2, "whole number from 1 to 100000"},
      {{"1", "--directions", "12x"}, 2, "not '12x'"},
      {{"1", "--aim", "up"}, 2, "--aim takes an angle"},
      {{"all", "--png", "a.png"}, 2, "take one stage"},
      {{"all", "--jobs", "0"}, 2, "--jobs takes a whole number from 1 to 64"},
      {{"1", "--table", "t.json"}, 2, "--table goes with \"all\""},
      {{"Stage/Stage99"}, 3, "Stage/Stage99"},
      {{"../Stage1"}, 3, "leaves its folder"},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    std::string label;
    for (const auto& a : c.args) label += a + " ";
    test::ToolRun run = Solve(c.args, dir);
    EXPECT_EQ(run.exitCode, c.exitCode) << label << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << label << ": " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << label << ": " << run.err;
  }
}

TEST(SolveToolTest, ReportsTheSharesAndDrawsTheStage) {
  test::TempDir dir;
  test::ToolRun run = Solve({"1", "--directions", "8", "--png", dir.File("stage.png")}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("Stage/Stage1: 8 directions, boss 3 hit points"), std::string::npos) << run.out;
  for (const char* row : {"win ", "lose ", "miss ", "widest winning aim: 0.0 degrees"})
    EXPECT_NE(run.out.find(row), std::string::npos) << row << " in\n" << run.out;
  const std::string png = ReadAll(dir.File("stage.png"));
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // The picture covers the walls and a unit around them at 30 pixels a unit: 15 by 25 units.
  auto be32 = [&](size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 450u);
  EXPECT_EQ(be32(20), 750u);
}

TEST(SolveToolTest, OneAimTellsHowItEnds) {
  test::TempDir dir;
  test::ToolRun run = Solve({"Stage1", "--aim", "0"}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("Stage/Stage1 at 0 degrees: Win with 4 hit points against 3"), std::string::npos)
      << run.out;
}

// The allies in plain view on the first stage stand in a row up the middle: every aim about each
// wins.
TEST(SolveToolTest, TheSightCheckListsTheAlliesInPlainView) {
  test::TempDir dir;
  test::ToolRun run = Solve({"1", "--sight", "--directions", "180"}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("sight: 3 allies in plain view, the aims about each agree"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Ally1"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("disagree"), std::string::npos) << run.out;
}

TEST(GenerateToolTest, ComposesAStageThatLoadsAndRefusesBadArguments) {
  test::TempDir dir;
  test::ToolRun run = test::RunTool(
      {"generate", "23", "--compose-only", "--seed", "4", "--out", dir.File("Stage/Stage23.json")}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string text = ReadAll(dir.File("Stage/Stage23.json"));
  for (const char* part :
       {"\"name\": \"Stage23\"", "Prop/Arena3", "Character/Boss3", "Character/Player", "allies"})
    EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
  // The same seed composes the same stage.
  test::ToolRun again = test::RunTool(
      {"generate", "23", "--compose-only", "--seed", "4", "--out", dir.File("again.json")}, dir);
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(ReadAll(dir.File("again.json")), text);

  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"generate"},
                                             {"generate", "61"},
                                             {"generate", "5", "--tries", "x"},
                                             {"generate", "5", "--seed"}}) {
    test::ToolRun bad = test::RunTool(args, dir);
    EXPECT_EQ(bad.exitCode, 2) << args.back() << ": " << bad.err;
    EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 1) << bad.err;
  }
}

}  // namespace
}  // namespace sp
#endif
