// What the play screen says about a launch on the game's own scene at 1080 × 1920: a launch that
// nobody touches asks the engine for five game frames a drawn frame after three quiet seconds and
// shows the "»" sign, a finger held during a launch asks for it at once, and every frame is drawn
// again when the launch ends. A launch that runs out before the boss opens the continue offer
// with "MISSED!" over it, in the same frame and with its countdown from 10; the banner takes no
// press; a lost match opens the offer without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "../support/TempDir.h"
#include "platform/core/Time.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "play/PlayManager.h"
#include "play/PlayerController.h"
#include "play/ScreenPlacement.h"
#include "qa/HeadlessGame.h"

namespace sp {
namespace {

test::HeadlessGame::Options Replaying(const test::TempDir& dir, const std::string& input) {
  test::HeadlessGame::Options o;
  o.autoplay = false;
  o.dataDir = dir.File("data");
  std::ofstream(dir.File("input.txt")) << input;
  o.replay = dir.File("input.txt");
  return o;
}

SceneObject& Canvas(test::HeadlessGame& game) { return *game.scene().FindWithTag("GameController"); }
PlayManager& Manager(test::HeadlessGame& game) { return *Canvas(game).GetComponent<PlayManager>(); }
bool Shown(test::HeadlessGame& game, const char* path) {
  return Canvas(game).Child(path).activeInHierarchy();
}

// A pull straight to the left of the first stage's character, released at frame 12: the launch
// runs to the right, along the row below the allies, and slides out its 20 seconds.
std::string PullLeft(const std::string& more = "") {
  test::TempDir dir;
  test::HeadlessGame game(Replaying(dir, ""));
  game.Frame();
  const Vector3 p =
      ScreenPlacement::WorldToScreen(Manager(game).Status.playerController->transform().position());
  std::ostringstream in;
  in << "8 down " << p.x << " " << p.y << "\n10 move " << p.x - 200 << " " << p.y << "\n12 up " << p.x - 200
     << " " << p.y << "\n"
     << more;
  return in.str();
}

// Steps until the launch is under way.
void StepToLaunch(test::HeadlessGame& game) {
  for (int i = 0; i < 30 && !Manager(game).Status.shooting; ++i) game.Frame();
  ASSERT_TRUE(Manager(game).Status.shooting) << "no launch";
}

TEST(LaunchSigns, AWatchedLaunchPlaysFastAfterAQuietSpellAndMissedSaysWhyTheOfferOpens) {
  test::TempDir dir;
  test::HeadlessGame game(Replaying(dir, PullLeft()));
  StepToLaunch(game);
  EXPECT_EQ(Time::FramesPerDraw(), 1);
  int frame = 0;
  for (; frame < 89; ++frame) game.Frame();
  EXPECT_EQ(Time::FramesPerDraw(), 1) << "fast before three quiet seconds";
  EXPECT_FALSE(Shown(game, "Play/FastForward/Card"));
  game.Frame();
  EXPECT_EQ(Time::FramesPerDraw(), 5) << "not fast after three quiet seconds";
  EXPECT_TRUE(Shown(game, "Play/FastForward/Card"));

  // To the end of the slide: the offer opens with the banner over it, the count from 10.
  PlayManager& m = Manager(game);
  for (int i = 0; i < 700 && !Shown(game, "Retry"); ++i) {
    game.Frame();
    if (!m.Status.shooting) {
      EXPECT_EQ(Time::FramesPerDraw(), 1) << "the launch is over";
      EXPECT_FALSE(Shown(game, "Play/FastForward/Card"));
    }
  }
  ASSERT_TRUE(Shown(game, "Retry")) << "no continue offer";
  EXPECT_EQ(m.Status.playerController->Setting.matchedBoss.get(), nullptr) << "the launch met the boss";
  EXPECT_TRUE(Shown(game, "Retry/Missed/Card")) << "the offer opens without MISSED!";
  EXPECT_EQ(Canvas(game).Child("Retry/Count/Num").Require<Text>().text(), "10");
  for (int i = 0; i < 15; ++i) game.Frame();
  EXPECT_TRUE(Shown(game, "Retry/Missed/Card")) << "gone before it can be read";
  EXPECT_EQ(Canvas(game).Child("Retry/Count/Num").Require<Text>().text(), "10");
  for (int i = 0; i < 50; ++i) game.Frame();
  EXPECT_FALSE(Shown(game, "Retry/Missed/Card")) << "still up after its moment";
  EXPECT_EQ(Canvas(game).Child("Retry/Count/Num").Require<Text>().text(), "8") << "the countdown was held up";
}

TEST(LaunchSigns, MissedTakesNoPress) {
  test::TempDir dir;
  test::HeadlessGame game(Replaying(dir, PullLeft()));
  for (int i = 0; i < 700 && !Shown(game, "Retry"); ++i) game.Frame();
  ASSERT_TRUE(Shown(game, "Retry/Missed/Card"));
  // A press on "continue" while the banner is up goes to the button.
  const Vector3 submit = Canvas(game).Child("Retry/Submit").transform().position();
  InputSystem::Feed(PointerEvent::Scripted(PointerEvent::Kind::Down, {submit.x, submit.y}));
  game.Frame();
  InputSystem::Feed(PointerEvent::Scripted(PointerEvent::Kind::Up, {submit.x, submit.y}));
  for (int i = 0; i < 3; ++i) game.Frame();
  EXPECT_FALSE(Shown(game, "Retry")) << "the press on the offer's button did not count";
  EXPECT_TRUE(Shown(game, "Play"));
}

TEST(LaunchSigns, AFingerHeldDuringALaunchPlaysItFastAtOnce) {
  test::TempDir dir;
  // Held from frame 20 to frame 40, then let go.
  test::HeadlessGame game(Replaying(dir, PullLeft("20 down 540 1400\n40 up 540 1400\n")));
  StepToLaunch(game);
  while (Time::FrameCount() < 20) game.Frame();
  EXPECT_EQ(Time::FramesPerDraw(), 5);
  EXPECT_TRUE(Shown(game, "Play/FastForward/Card"));
  while (Time::FrameCount() < 41) game.Frame();
  EXPECT_EQ(Time::FramesPerDraw(), 1) << "let go before the quiet spell has passed";
  EXPECT_TRUE(Manager(game).Status.shooting) << "the press changed the launch";
}

TEST(LaunchSigns, ALostMatchOpensTheOfferWithoutMissed) {
  test::TempDir dir;
  // A careless launch up and to the right, off the wall and into a guard with no ally yet.
  test::HeadlessGame game(Replaying(dir,
                                    "8 down 540 500\n9 move 480 420\n10 move 420 340\n11 move 376 288\n"
                                    "13 up 376 288\n"));
  for (int i = 0; i < 400 && !Shown(game, "Retry"); ++i) game.Frame();
  ASSERT_TRUE(Shown(game, "Retry"));
  ASSERT_NE(Manager(game).Status.playerController->Setting.matchedBoss.get(), nullptr) << "not a lost match";
  EXPECT_FALSE(Shown(game, "Retry/Missed/Card"));
}

// The added banners take turns: over a run of plays by the built-in player (aiming at random, so
// it wins, loses and misses), never more than two of them are up in one frame, and the "+1" of a
// join is drawn in front of the party's badge.
TEST(LaunchSigns, NoMoreThanTwoBannersAreUpAtOnce) {
  test::TempDir dir;
  test::HeadlessGame::Options o;
  o.dataDir = dir.File("data");
  o.budget = 0;
  test::HeadlessGame game(o);
  const char* banners[] = {"Play/Rule/Card", "Play/StageBanner/Card", "Play/Clash/Card",
                           "Play/FastForward/Card", "Retry/Missed/Card"};
  int missed = 0, fast = 0, gains = 0;
  // Until it has shown a fast launch and a miss, at most 15 minutes of play.
  for (int frame = 0; frame < 27000 && (fast == 0 || missed == 0); ++frame) {
    game.Frame();
    int up = 0;
    for (const char* b : banners) up += Shown(game, b);
    // A "+1" is drawn in front of the party's badge (the UI draws in hierarchy order).
    SceneObject& canvas = Canvas(game);
    SceneObject& basis = canvas.Child("Basis");
    for (size_t i = 0; i < basis.childCount(); ++i) {
      if (basis.child(i)->name() != "HitPoint") continue;
      ++gains;
      size_t gauge = canvas.childCount(), under = canvas.childCount();
      for (size_t j = 0; j < canvas.childCount(); ++j) {
        if (canvas.child(j)->name() == "PlayerGage") gauge = j;
        if (canvas.child(j) == &basis) under = j;
      }
      EXPECT_LT(gauge, under) << "the badge is drawn over the \"+1\"";
    }
    missed += Shown(game, "Retry/Missed/Card");
    fast += Shown(game, "Play/FastForward/Card");
    ASSERT_LE(up, 2) << "frame " << frame;
  }
  EXPECT_GT(fast, 0) << "no launch played fast: the run shows too little";
  EXPECT_GT(missed, 0) << "no launch missed: the run shows too little";
  EXPECT_GT(gains, 0) << "no ally joined: the run shows too little";
}

}  // namespace
}  // namespace sp
