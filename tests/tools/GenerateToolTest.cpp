// Runs slingparty-tool generate --compose-only as an author would: what it composes, its arguments,
// the elements a stage meets, and a stage without elements composed as before there were any.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/TempDir.h"
#include "../support/ToolRun.h"

#if defined(SP_TOOL_EXE) && defined(SP_SOURCE_DIR)
namespace sp {
namespace {

using test::ReadAll;

// The composition of the first of the seeds that composes anything, or "".
std::string Compose(int stage, std::vector<std::string> more, const test::TempDir& dir) {
  for (int seed = 1; seed <= 40; ++seed) {
    std::vector<std::string> args{
        "generate", std::to_string(stage), "--compose-only", "--seed", std::to_string(seed),
        "--out",    dir.File("stage.json")};
    args.insert(args.end(), more.begin(), more.end());
    if (test::RunTool(args, dir).exitCode == 0) return ReadAll(dir.File("stage.json"));
  }
  return "";
}

TEST(GenerateToolTest, TheScheduledElementsStandInTheComposedStage) {
  struct Case {
    int stage;
    std::vector<std::string> elements;  // flags given; none for the schedule's
    std::vector<const char*> templates;
  } cases[] = {
      {12, {}, {"\"Prop/PostRow\""}},
      {22, {}, {"\"Character/AllyCrowd\""}},
      {27, {}, {"\"Prop/Gate\""}},
      {42, {}, {"\"Prop/CrateWall\""}},
      {34, {}, {"\"Prop/TurningWall\"", "\"Prop/Gate\""}},
      {49, {}, {"\"Character/BossPacing5\"", "\"Prop/CrateWall\""}},
      {59, {}, {"\"Prop/SlidingWall\"", "\"Prop/Gate\"", "\"Prop/CrateWall\""}},
      {14, {"--elements", "sliding-wall,crowd"}, {"\"Prop/SlidingWall\"", "\"Character/AllyCrowd\""}},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    const std::string text = Compose(c.stage, c.elements, dir);
    ASSERT_FALSE(text.empty()) << "stage " << c.stage << ": no seed of 40 composes it";
    for (const char* t : c.templates)
      EXPECT_NE(text.find(t), std::string::npos) << "stage " << c.stage << ": " << t;
    EXPECT_NE(text.find(", elements "), std::string::npos) << "stage " << c.stage << ": the idea names them";
  }
  // A stage the schedule leaves alone has none, and "none" takes them away.
  for (const std::string& text : {Compose(13, {}, dir), Compose(12, {"--elements", "none"}, dir)})
    for (const char* t :
         {"PostRow", "SlidingWall", "TurningWall", "Gate", "CrateWall", "AllyCrowd", "BossPacing"})
      EXPECT_EQ(text.find(t), std::string::npos) << t;
}

TEST(GenerateToolTest, AStageWithoutElementsComposesAsBeforeThereWereAny) {
  test::TempDir dir;
  // Stage 13 was composed from seed 2 before the composer placed elements; it has none.
  const test::ToolRun run = test::RunTool(
      {"generate", "13", "--compose-only", "--seed", "2", "--out", dir.File("Stage13.json")}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadAll(dir.File("Stage13.json")),
            ReadAll(std::string(SP_SOURCE_DIR) + "/assets/Stage/Stage13.json"));
  const std::string a = Compose(59, {}, dir), b = Compose(59, {}, dir);
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, b);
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
                                             {"generate", "5", "--seed"},
                                             {"generate", "12", "--elements", "post-row,lava"},
                                             {"generate", "12", "--elements", ""}}) {
    test::ToolRun bad = test::RunTool(args, dir);
    EXPECT_EQ(bad.exitCode, 2) << args.back() << ": " << bad.err;
    EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 1) << bad.err;
  }
}

}  // namespace
}  // namespace sp
#endif
