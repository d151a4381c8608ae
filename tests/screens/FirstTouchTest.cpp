// The first touch, on the game's own scene at a phone's 1080 × 1920: a press anywhere is also the
// aim's press, so a tap in the middle of the start screen launches the character away from it,
// while a replay that follows the start screen's hand launches up the field. Then the guides
// and banners of the play: the rule on the first stage, the stage's number, the match's verdict,
// and the tutorial marked done once a launch has met an ally (the hand gone from then on).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/Printers.h"
#include "../support/TempDir.h"
#include "data/MasterData.h"
#include "platform/core/Mathf.h"
#include "platform/core/TextForm.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "play/BossController.h"
#include "play/PlayManager.h"
#include "play/PlayerController.h"
#include "play/ScreenPlacement.h"
#include "qa/HeadlessGame.h"
#include "screens/ClashBanner.h"

namespace sp {
namespace {

test::HeadlessGame::Options Replaying(const test::TempDir& dir, const std::string& input) {
  test::HeadlessGame::Options o;
  o.autoplay = false;
  o.dataDir = dir.File("data");
  if (!input.empty()) {
    std::ofstream(dir.File("input.txt")) << input;
    o.replay = dir.File("input.txt");
  }
  return o;
}

SceneObject& Canvas(test::HeadlessGame& game) { return *game.scene().FindWithTag("GameController"); }
PlayManager& Manager(test::HeadlessGame& game) { return *Canvas(game).GetComponent<PlayManager>(); }
SceneObject& Find(test::HeadlessGame& game, const char* path) { return Canvas(game).Child(path); }

// Steps until the first frame of a launch (at most `frames`) and gives the player's facing then.
Vector3 FacingAtLaunch(test::HeadlessGame& game, int frames) {
  for (int i = 0; i < frames; ++i) {
    game.Frame();
    PlayManager& m = Manager(game);
    if (m.Status.shooting && m.Status.playerController)
      return m.Status.playerController->transform().forward();
  }
  ADD_FAILURE() << "no launch within " << frames << " frames";
  return {};
}

// The hand's fingertip, frame by frame through one of its cycles, written as an input file that
// presses where the hand presses, follows it while it is down and lets go where it lifts.
std::string FollowTheHand() {
  test::TempDir dir;
  test::HeadlessGame game(Replaying(dir, ""));
  std::ostringstream input;
  bool down = false;
  float x = 0, y = 0;
  for (int frame = 1; frame < 200; ++frame) {
    game.Frame();
    SceneObject& hand = Find(game, "Start/PullHint/Hand");
    // Pressed, the hand is drawn smaller, as a finger on glass.
    const bool pressed = hand.activeInHierarchy() && hand.transform().localScale().x < 0.93f;
    x = hand.transform().position().x;
    y = hand.transform().position().y;
    // The recorded event of a frame is replayed in the next: write each for the frame after.
    if (pressed && !down) input << frame + 1 << " down " << x << " " << y << "\n";
    if (pressed && down) input << frame + 1 << " move " << x << " " << y << "\n";
    if (!pressed && down) {
      input << frame + 1 << " up " << x << " " << y << "\n";
      return input.str();
    }
    down = pressed;
  }
  ADD_FAILURE() << "the hand never pressed and lifted";
  return input.str();
}

// Where the first stage's character stands on the screen.
Vector3 PlayerOnScreen() {
  test::TempDir dir;
  test::HeadlessGame game(Replaying(dir, ""));
  game.Frame();
  return ScreenPlacement::WorldToScreen(Manager(game).Status.playerController->transform().position());
}

TEST(FirstTouchTest, ATapInTheMiddleOfTheStartScreenLaunchesAwayFromIt) {
  test::TempDir dir;
  test::HeadlessGame game(Replaying(dir, "30 down 540 960\n31 up 540 960\n"));
  const Vector3 facing = FacingAtLaunch(game, 60);
  // The character stands below the middle of the screen: the tap pulls it straight down.
  EXPECT_LT(facing.z, -0.99f) << ToText(facing);
}

TEST(FirstTouchTest, FollowingTheHandLaunchesUpTheFieldAndTheGuidesSayWhatHappens) {
  const std::string input = FollowTheHand();
  test::TempDir dir;
  test::HeadlessGame game(Replaying(dir, input));
  const Vector3 facing = FacingAtLaunch(game, 200);
  EXPECT_GT(facing.z, 0.95f) << ToText(facing) << " from\n" << input;

  // The first stage: its number and the rule are up while the play begins.
  EXPECT_EQ(Find(game, "Play/StageBanner/Card/Number").Require<Text>().text(), "1 / 5");
  EXPECT_TRUE(Find(game, "Play/Rule/Card").activeInHierarchy());

  // Straight up the row of allies and into the boss, with enough of them. The rule has gone
  // before the verdict shows: one banner gives way to the next.
  bool verdict = false;
  for (int i = 0; i < 90 && !verdict; ++i) {
    game.Frame();
    verdict = Find(game, "Play/Clash/Card").activeInHierarchy();
    if (verdict) {
      EXPECT_FALSE(Find(game, "Play/Rule/Card").activeInHierarchy()) << "the rule is still up at the verdict";
    }
  }
  ASSERT_TRUE(verdict) << "no verdict at the boss";
  EXPECT_TRUE(MasterData::PlayerClass::tutorialDone) << "the launch met allies";
  PlayManager& m = Manager(game);
  const int party = m.Status.hitPoint;
  EXPECT_EQ(Find(game, "Play/Clash/Card/Score").Require<Text>().text(), ClashBanner::Score(party, 3));
  EXPECT_GE(party, 3);
  EXPECT_TRUE(Find(game, "Play/Clash/Card/Win").activeSelf());
  EXPECT_FALSE(Find(game, "Play/Clash/Card/TooWeak").activeSelf());

  for (int i = 0; i < 12; ++i) game.Frame();
  EXPECT_TRUE(Find(game, "Play/Clash/Card").activeInHierarchy()) << "the verdict stays through the match";

  // The won match sets up the second stage, which begins with its number.
  const PlayerController* first = m.Status.playerController.get();
  for (int i = 0; i < 90 && m.Status.playerController.get() == first; ++i) game.Frame();
  game.Frame();
  EXPECT_EQ(m.Status.processNum, 1);
  EXPECT_TRUE(Find(game, "Play/StageBanner/Card").activeInHierarchy());
  EXPECT_EQ(Find(game, "Play/StageBanner/Card/Number").Require<Text>().text(), "2 / 5");
  EXPECT_FALSE(Find(game, "Play/Clash/Card").activeInHierarchy());
}

TEST(FirstTouchTest, ALaunchIntoTheGuardsWithTooFewIsToldTooWeak) {
  // 33 degrees to the right: off the right wall and into a guard before any ally joins.
  const Vector3 p = PlayerOnScreen();
  const float s = std::sin(33 * Mathf::Deg2Rad), c = std::cos(33 * Mathf::Deg2Rad);
  std::ostringstream input;
  input << "20 down " << p.x << " " << p.y - 40 << "\n"
        << "22 move " << p.x - 300 * s << " " << p.y - 300 * c << "\n"
        << "24 up " << p.x - 300 * s << " " << p.y - 300 * c << "\n";
  test::TempDir dir;
  test::HeadlessGame game(Replaying(dir, input.str()));
  bool verdict = false;
  for (int i = 0; i < 90 && !verdict; ++i) {
    game.Frame();
    verdict = Find(game, "Play/Clash/Card").activeInHierarchy();
  }
  ASSERT_TRUE(verdict) << "no verdict at the boss";
  EXPECT_EQ(Find(game, "Play/Clash/Card/Score").Require<Text>().text(), ClashBanner::Score(1, 3));
  EXPECT_FALSE(Find(game, "Play/Clash/Card/Win").activeSelf());
  EXPECT_TRUE(Find(game, "Play/Clash/Card/TooWeak").activeSelf());
  EXPECT_TRUE(MasterData::PlayerClass::tutorialDone) << "meeting the boss teaches the pull too";
}

// The verdict at the boss on the match's own rule, a tie being a win: the party's hit points
// against the boss's 3, just below, level and just above, as the launch meets the boss.
TEST(FirstTouchTest, TheVerdictIsAWinFromATieUp) {
  struct Case {
    int party;
    bool win;
  } cases[] = {{2, false}, {3, true}, {4, true}};
  for (const Case& c : cases) {
    test::TempDir dir;
    test::HeadlessGame game(Replaying(dir, "30 down 540 960\n31 up 540 960\n"));
    FacingAtLaunch(game, 60);
    game.Frame();
    PlayManager& m = Manager(game);
    SceneObject* boss = game.scene().FindWithTag("Boss");
    ASSERT_NE(boss, nullptr);
    boss->Require<BossController>().Setting.hitPoint = 3;
    m.Status.hitPoint = c.party;
    m.Status.playerController->Setting.matchedBoss = boss;
    game.Frame();
    EXPECT_EQ(Find(game, "Play/Clash/Card/Score").Require<Text>().text(), ClashBanner::Score(c.party, 3));
    EXPECT_EQ(Find(game, "Play/Clash/Card/Win").activeSelf(), c.win) << c.party << " vs 3";
    EXPECT_EQ(Find(game, "Play/Clash/Card/TooWeak").activeSelf(), !c.win) << c.party << " vs 3";
  }
}

// Room for the pull: a quarter of the screen's height or more under every stage's character, on
// a 9:16 phone and on a taller 9:19.5 one (where the camera widens to keep the arena's width).
TEST(FirstTouchTest, TheCameraLeavesRoomBelowEveryStagesPlayerForAPull) {
  struct Case {
    const char* label;
    int width, height;
  } cases[] = {{"9:16", 1080, 1920}, {"9:19.5", 1080, 2340}};
  for (const Case& c : cases) {
    test::TempDir dir;
    test::HeadlessGame::Options o = Replaying(dir, "");
    o.screenWidth = c.width;
    o.screenHeight = c.height;
    test::HeadlessGame game(o);
    game.Frame();
    game.Frame();  // the camera has fitted itself to the screen
    for (int n = 1; n <= MasterData::SettingClass::sourceStageNum; ++n) {
      Manager(game).StageInitialize(n);
      const Vector3 feet = Manager(game).Status.playerController->transform().position();
      const Vector3 p = ScreenPlacement::WorldToScreen(feet);
      EXPECT_GE(p.y, 0.25f * static_cast<float>(c.height)) << c.label << ", stage " << n;
      EXPECT_GT(p.x, 0.3f * static_cast<float>(c.width)) << c.label << ", stage " << n;
      EXPECT_LT(p.x, 0.7f * static_cast<float>(c.width)) << c.label << ", stage " << n;
    }
  }
}

TEST(FirstTouchTest, OnceTheTutorialIsDoneTheHandAndTheRuleStayAway) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.File("data"));
  std::ofstream(dir.File("data/prefs.json"))
      << R"({"vibration": 1, "adHide": 0, "level": 1, "money": 0, "playNum": 3,)"
      << R"( "startDateTime": "2026/01/02 03:04:05", "tutorialDone": 1})";
  test::HeadlessGame game(Replaying(dir, "60 down 540 400\n62 move 540 200\n64 up 540 200\n"));
  for (int frame = 1; frame < 60; ++frame) {
    game.Frame();
    ASSERT_TRUE(Find(game, "Start").activeSelf()) << "frame " << frame;
    EXPECT_FALSE(Find(game, "Start/PullHint/Hand").activeInHierarchy()) << "frame " << frame;
  }
  for (int frame = 60; frame < 66; ++frame) game.Frame();
  ASSERT_TRUE(Find(game, "Play").activeSelf());
  EXPECT_FALSE(Find(game, "Play/Rule/Card").activeInHierarchy());
  EXPECT_TRUE(MasterData::PlayerClass::tutorialDone);
}

TEST(FirstTouchTest, TheHandGoesAtThePressThatStartsThePlay) {
  test::TempDir dir;
  test::HeadlessGame game(Replaying(dir, "40 down 540 400\n"));
  bool seen = false;
  for (int frame = 1; frame < 40; ++frame) {
    game.Frame();
    seen = seen || Find(game, "Start/PullHint/Hand").activeInHierarchy();
  }
  EXPECT_TRUE(seen) << "a new player sees the hand";
  game.Frame();
  EXPECT_FALSE(Find(game, "Start/PullHint/Hand").activeInHierarchy());
  EXPECT_FALSE(MasterData::PlayerClass::tutorialDone) << "a press alone teaches nothing yet";
}

}  // namespace
}  // namespace sp
