// Stored progress as a hand-made or damaged prefs.json can hold it: a level below 1 (absent, 0,
// negative, a text) starts at level 1 with one line said, and values at the top of the 32-bit
// range stay there instead of overflowing in the next-level, stage-number and money sums.
#include <climits>
#include <optional>
#include <variant>

#include "FlowTestScene.h"

namespace sp::testing_flow {
namespace {

using Player = MasterData::PlayerClass;

class StoredProgressTest : public FlowTest {
 protected:
  // A saved state as DataCheck wants it, with "level" and "money" as given (absent: nullopt).
  void Store(std::optional<std::variant<int, std::string>> level, int money) {
    PrefsStore store(dir.Path());
    store.SetInt("vibration", 1);
    store.SetString("startDateTime", Culture::FormatSortableDateTime(DateTime::UtcNow()));
    store.SetInt("money", money);
    if (level && std::holds_alternative<int>(*level)) store.SetInt("level", std::get<int>(*level));
    if (level && std::holds_alternative<std::string>(*level))
      store.SetString("level", std::get<std::string>(*level));
    ASSERT_TRUE(store.Flush());
    Prefs::Open(dir.Path());
  }
  int LinesStartingWith(std::string_view start) const {
    int n = 0;
    for (const auto& l : log.Lines()) n += l.starts_with(start);
    return n;
  }
  // The numbers that StageInitialize was asked for.
  std::vector<long long> StagesAskedFor() const {
    std::vector<long long> out;
    for (const auto& l : log.Lines())
      if (l.starts_with("StageInitialize(")) out.push_back(std::stoll(l.substr(16)));
    return out;
  }
};

TEST_F(StoredProgressTest, ALevelBelowOneStartsAtOneAndTheTopOfTheRangeHolds) {
  struct Case {
    const char* label;
    std::optional<std::variant<int, std::string>> level;
    int expected;
    const char* nextLevel;  // the start screen's "next level" label
    int linesSaid;          // "DataLoad: level ..." lines
  } cases[] = {
      {"absent", std::nullopt, 1, "2", 1},
      {"zero", 0, 1, "2", 1},
      {"negative", -3, 1, "2", 1},
      {"a text reads as absent", std::string("7"), 1, "2", 1},
      {"the largest", INT_MAX, INT_MAX, "2147483647", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Store(c.level, 0);
    log.Clear();
    Launch();
    EXPECT_EQ(Player::level, c.expected);
    EXPECT_EQ(LinesStartingWith("DataLoad: level"), c.linesSaid);
    EXPECT_EQ(LinesStartingWith("content error"), 0);
    EXPECT_EQ(CountLines("LevelInitialize(" + std::to_string(c.expected) + ")"), 1);
    EXPECT_EQ(Label("Basis/Process/NextLevel"), c.nextLevel);
    for (long long stage : StagesAskedFor()) EXPECT_GE(stage, 1);
    EXPECT_FALSE(StageName().empty()) << "no stage was set up";
    EXPECT_EQ(Stored("level"), c.expected);  // what the start screen saved at once
    scene.reset();
    MasterData::ResetToDefaults();
  }
}

TEST_F(StoredProgressTest, TheLargestLevelIsClearedIntoItselfAndTheLargestMoneyTakesAReward) {
  Store(INT_MAX, INT_MAX);
  Launch();
  Manager().GetMoney(25);
  EXPECT_EQ(Player::money, INT_MAX);
  Frame(30);  // the money pop-up arrives and the counter shows the total
  EXPECT_EQ(Label("Basis/Money"), "2,147,483,647");

  // The level's last stage, won: the clear screen raises the level, and no further. A level past
  // the templates picks its stages at random; the first stage is the one a launch straight up wins.
  Manager().Status.processNum = MasterData::SettingClass::levelStageNum - 1;
  Manager().StageInitialize(1);
  Tap(kAimUp);
  FramesUntil([&] { return Shown("Clear"); }, 200, "the clear screen");
  EXPECT_EQ(Player::level, INT_MAX);
  FramesUntil([&] { return Shown("Start"); }, 100, "the start screen");
  EXPECT_EQ(Stored("level"), INT_MAX);
  EXPECT_EQ(Stored("money"), INT_MAX);
  EXPECT_EQ(LinesStartingWith("content error"), 0);
}

}  // namespace
}  // namespace sp::testing_flow
