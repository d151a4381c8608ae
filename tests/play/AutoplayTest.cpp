// The built-in player, through the executable as a user runs it: it plays on its own, a
// recording of its run replays to the very same game, and with no display it plays one level;
// on the start screen it pulls from wherever no button is.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../support/Command.h"
#include "../support/Files.h"
#include "../support/TempDir.h"
#include "data/MasterData.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UISelection.h"
#include "play/PlayManager.h"
#include "play/PlayerController.h"
#include "qa/HeadlessGame.h"

namespace sp {
namespace {

using GameRun = test::CommandRun;  // the output holds stdout and stderr together

// The game's own main scene and stages. The arguments are the test's own; paths come from the
// test's temporary folder.
GameRun Game(const std::string& env, const std::string& args) { return test::RunGame(args, env); }

constexpr auto Lines = test::ReadLines;

int Count(const std::vector<std::string>& lines, const std::string& prefix) {
  int n = 0;
  for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
  return n;
}

TEST(Autoplay, ARecordedRunReplaysToTheSameGame) {
  test::TempDir dir;
  const std::string common = "--headless --seed 11 --frames 900 ";
  GameRun played = Game("", common + "--autoplay --record " + dir.File("run.txt") + " --data-dir " +
                                dir.File("a") + " --log " + dir.File("played.log"));
  ASSERT_EQ(played.exitCode, 0) << played.output;
  GameRun replayed = Game("", common + "--input " + dir.File("run.txt") + " --data-dir " + dir.File("b") +
                                  " --log " + dir.File("replayed.log"));
  ASSERT_EQ(replayed.exitCode, 0) << replayed.output;

  const std::vector<std::string> a = Lines(dir.File("played.log")), b = Lines(dir.File("replayed.log"));
  // It played: pressed on the start screen, launched, and met bosses.
  EXPECT_GE(Count(a, "PlayProcess"), 1);
  EXPECT_GE(Count(a, "ShotPlayer("), 2);
  EXPECT_GE(Count(a, "WinMatch(") + Count(a, "LoseMatch("), 2);
  EXPECT_GE(Lines(dir.File("run.txt")).size(), 10u) << "the record holds the presses, drags and releases";
  // Every line of the game's log, in order: the same launches, contacts and outcomes.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "the replay parts at line " << i + 1;
}

TEST(Autoplay, WithoutADisplayItPlaysALevelOnItsOwn) {
  struct Case {
    const char* label;
    const char* env;
  } cases[] = {
      // What a machine without a display gives: SDL falls back on its offscreen driver by itself.
      {"no display", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR"},
      {"no video system", "SDL_VIDEODRIVER=none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::TempDir dir;
    GameRun r = Game(c.env, "--seed 3 --frames 400 --data-dir " + dir.File("data"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("slingparty: no display ("), 0u) << "the first line says so\n" << r.output;
    EXPECT_NE(r.output.find("one level played on its own"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("XDG_RUNTIME_DIR"), std::string::npos) << "SDL's own line came through\n"
                                                                   << r.output;
    EXPECT_NE(r.output.find("autoplay: Start screen"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Stage1, aims at"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Stage2, aims at"), std::string::npos) << "it went on past the first stage\n"
                                                                   << r.output;
  }
}

// The offscreen driver asked for by name is a window like any other (the tests draw with it).
TEST(Autoplay, TheOffscreenDriverAskedForIsNoLackOfDisplay) {
  test::TempDir dir;
  GameRun r = Game("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen",
                   "--frames 3 --data-dir " + dir.File("data"));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output, "");
}

// The start screen's buttons and the place each stage puts its player: whether a press on the
// character there would press a button instead.
class StartScreen : public testing::Test {
 protected:
  void SetUp() override { Open(1080, 1920); }
  // The game on a screen of `width` × `height` pixels, on the start screen.
  void Open(int width, int height) {
    game.reset();
    game = std::make_unique<test::HeadlessGame>(test::HeadlessGame::Options{
        .dataDir = dir.File("data"), .seed = 4, .screenWidth = width, .screenHeight = height});
    game->Frame();
    manager = game->scene().FindWithTag("GameController")->GetComponent<PlayManager>();
    ASSERT_NE(manager, nullptr);
  }
  // The button under a world point, seen through the main camera; null if none.
  SceneObject* ButtonAt(Vector3 world) {
    const Vector3 p = Camera::main()->WorldToScreenPoint(world);
    SceneObject* top = UISelection::HitTop({p.x, p.y});
    Selectable* s = top ? top->GetComponentInParent<Selectable>() : nullptr;
    return s ? &s->gameObject() : nullptr;
  }
  test::TempDir dir;
  std::unique_ptr<test::HeadlessGame> game;
  PlayManager* manager = nullptr;
};

// A player pressing on the character begins a pull, on whichever stage the level opens, on a
// 9:16 phone and on a tall 9:21 one. Every button of the start screen is in the check: a press in
// its middle finds it, and no two buttons overlap or cover the level bar.
TEST_F(StartScreen, NoStagePutsItsPlayerUnderAButton) {
  const char* const buttons[] = {"Start/AnotherGame", "Start/Vibration", "Start/Sound", "Start/Music",
                                 "Start/Shop"};
  for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{1080, 2520}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    Open(width, height);
    SceneObject* canvas = game->scene().FindWithTag("GameController");
    std::vector<Rect> rects;
    auto overlap = [](const Rect& a, const Rect& b) {
      return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    for (const char* path : buttons) {
      SceneObject* button = canvas->Find(path);
      ASSERT_NE(button, nullptr) << path;
      const Rect rect = button->GetComponent<RectTransform>()->screenRect();
      const Vector2 middle = rect.center();
      SceneObject* top = UISelection::HitTop(middle);
      Selectable* hit = top ? top->GetComponentInParent<Selectable>() : nullptr;
      EXPECT_EQ(hit ? &hit->gameObject() : nullptr, button) << path;
      for (const Rect& other : rects)
        EXPECT_FALSE(overlap(rect, other)) << path << " overlaps another button";
      rects.push_back(rect);
      EXPECT_GE(rect.x, 0) << path;
      EXPECT_LE(rect.x + rect.width, static_cast<float>(width)) << path;
    }
    const Rect bar = canvas->Find("Basis/Process")->GetComponent<RectTransform>()->screenRect();
    for (size_t i = 0; i < rects.size(); ++i)
      EXPECT_FALSE(overlap(rects[i], bar)) << buttons[i] << " covers the level bar";
    for (int stage = 1; stage <= 10; ++stage) {
      manager->StageInitialize(stage);
      const Vector3 at = manager->Status.playerController->transform().position();
      for (Vector3 part : {Vector3(0, 0, 0), Vector3(0.4f, 0, 0), Vector3(-0.4f, 0, 0), Vector3(0, 1.2f, 0)})
        EXPECT_EQ(ButtonAt(at + part), nullptr)
            << "Stage" << stage << ": the player stands under the button " << ToText(ButtonAt(at + part));
    }
  }
}

// Should the player stand under a button, the built-in player's pull begins elsewhere, so the
// press starts the play and does not switch the vibration.
TEST_F(StartScreen, TheBuiltInPlayerPullsFromWhereNoButtonIs) {
  SceneObject* vibration = game->scene().FindWithTag("GameController")->Find("Start/Vibration");
  ASSERT_NE(vibration, nullptr);
  // The player moved under the button before its first frame, so that it starts there.
  const Vector2 button = vibration->GetComponent<RectTransform>()->screenRect().center();
  const Ray ray = Camera::main()->ScreenPointToRay({button.x, button.y, 0});
  manager->StageInitialize(1);
  manager->Status.playerController->transform().SetPosition(ray.GetPoint(-ray.origin.y / ray.direction.y));
  ASSERT_EQ(ButtonAt(manager->Status.playerController->transform().position()), vibration);

  const bool vibrationOn = MasterData::ConfigClass::vibration;
  bool launched = false;
  for (int frame = 0; frame < 300 && !launched; ++frame) {
    game->Frame();
    launched = manager->Status.shooting;
  }
  EXPECT_TRUE(launched) << "the start screen's press never began a launch";
  EXPECT_EQ(MasterData::ConfigClass::vibration, vibrationOn) << "the press switched the vibration";
}

}  // namespace
}  // namespace sp
