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

// Puts the subcommand name in front of the caller's arguments and runs the tool through RunTool,
// so each test here gives only what follows "solve" and judges the run by its exit code, its two
// output streams and the files it leaves in the temporary folder. The arguments come by value, so
// the insertion leaves the caller's list as it was.
test::ToolRun Solve(std::vector<std::string> args, const test::TempDir& dir) {
  args.insert(args.begin(), "solve");
  return test::RunTool(args, dir);
}

// Exit code 2 marks a usage error found in the arguments, 3 a stage path that the content code
// refuses or cannot find.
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
    // Exactly one newline means one complete line: a second message or a usage text after it would
    // fail the case.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << label << ": " << run.err;
  }
}

TEST(SolveToolTest, ReportsTheSharesAndDrawsTheStage) {
  test::TempDir dir;
  test::ToolRun run = Solve({"1", "--directions", "8", "--png", dir.File("stage.png")}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("Stage/Stage1: 8 directions, boss 3 hit points"), std::string::npos) << run.out;
  // The tool prints the widest-aim row only when some direction wins, so finding it also proves a
  // win. The space in "win " keeps the word "winning" from matching.
  for (const char* row : {"win ", "lose ", "miss ", "widest winning aim: 0.0 degrees"})
    EXPECT_NE(run.out.find(row), std::string::npos) << row << " in\n" << run.out;
  const std::string png = ReadAll(dir.File("stage.png"));
  // Width and height are big-endian at bytes 16 and 20, so be32 reads up to byte 23; a shorter
  // file must stop the test here.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // The picture covers the walls and a unit around them at 30 pixels a unit: 15 by 25 units.
  auto be32 = [&](size_t at) {
    // Where char is signed, a byte from 0x80 up would sign-extend and spoil the higher bits. 450
    // is 0x01C2, whose low byte is such a one: 1 * 256 + 194.
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 450u);
  EXPECT_EQ(be32(20), 750u);
}

TEST(SolveToolTest, OneAimTellsHowItEnds) {
  test::TempDir dir;
  // The bare template name takes another branch than "1" does, yet both become Stage/Stage1. Angle
  // 0 launches along +z.
  test::ToolRun run = Solve({"Stage1", "--aim", "0"}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("Stage/Stage1 at 0 degrees: Win with 4 hit points against 3"), std::string::npos)
      << run.out;
}

// The allies in plain view on the first stage stand in a row up the middle: every aim about each
// wins.
TEST(SolveToolTest, TheSightCheckListsTheAlliesInPlainView) {
  test::TempDir dir;
  // 180 directions put the aims 2 degrees apart.
  test::ToolRun run = Solve({"1", "--sight", "--directions", "180"}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("sight: 3 allies in plain view, the aims about each agree"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Ally1"), std::string::npos) << run.out;
  // The tool marks a single ally's row with "disagree", so this covers the rows as well as the
  // summary.
  EXPECT_EQ(run.out.find("disagree"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace sp
#endif
