// The screen flow on the small test scene: what each screen saves and shows, the start screen's
// buttons, the advertisement requests, the retry offer and its countdown, the failure screen,
// the cleared level and the back button.
#include <cmath>
#include <fstream>

#include "FlowTestScene.h"
#include "screens/SceneKeeper.h"

namespace sp::testing_flow {
namespace {

using Player = MasterData::PlayerClass;
using Config = MasterData::ConfigClass;
using Lines = std::vector<std::string>;

class SceneKeeperTest : public FlowTest {};

TEST_F(SceneKeeperTest, FirstLaunchSavesTheDefaultsShowsNoMoneyAndAsksForABannerOnly) {
  Launch();
  EXPECT_EQ(FlowLines(), (Lines{"DataCheck", "StartProcess", "DataSave"}));
  EXPECT_EQ(Stored("vibration"), 1);
  EXPECT_EQ(Stored("adHide"), 0);
  EXPECT_EQ(Stored("level"), 1);
  EXPECT_EQ(Stored("money"), 0);
  EXPECT_EQ(Stored("playNum"), 0);
  EXPECT_TRUE(PrefsStore(dir.Path()).HasKey("startDateTime"));

  EXPECT_EQ(Label("Basis/Money"), "0");
  EXPECT_EQ(ads->Count(AdCall::ShowBanner, "banner"), 1);
  EXPECT_EQ(CountLines("ShowInterstitial"), 0);
  EXPECT_TRUE(Shown("Start"));
  EXPECT_TRUE(Screen("Start").Child("Vibration/On").activeSelf());
  EXPECT_FALSE(Screen("Start").Child("Vibration/Off").activeSelf());
  EXPECT_EQ(StageName(), "Stage1");
  EXPECT_EQ(Manager().Status.processNum, 0);
  for (const char* hidden : {"Play", "Clear", "Retry", "Miss"}) EXPECT_FALSE(Shown(hidden)) << hidden;
}

TEST_F(SceneKeeperTest, ASavedStateIsLoadedBeforeTheFirstFrame) {
  struct Case {
    const char* culture;
    const char* money;
  };
  for (const Case& c : {Case{"en-US", "1,500"}, Case{"de-DE", "1.500"}}) {
    SCOPED_TRACE(c.culture);
    ASSERT_TRUE(Culture::Set(c.culture));
    Player::money = 1500;
    Player::level = 2;
    Player::playNum = 3;
    Config::vibration = false;
    MasterData::DataSave();
    MasterData::ResetToDefaults();  // a new process
    Prefs::Open(dir.Path());
    log.Clear();

    Launch();
    EXPECT_EQ(FlowLines(), (Lines{"DataCheck", "DataLoad", "StartProcess", "DataSave"}));
    EXPECT_EQ(Label("Basis/Money"), c.money);
    EXPECT_EQ(StageName(), "Stage6");  // the first stage of level 2
    EXPECT_FALSE(Screen("Start").Child("Vibration/On").activeSelf());
    EXPECT_TRUE(Screen("Start").Child("Vibration/Off").activeSelf());
    EXPECT_EQ(CountLines("ShowInterstitial"), 0);  // 3 plays: odd
    scene.reset();
  }
}

TEST_F(SceneKeeperTest, TheStartScreenButtonsDoNotStartAPlay) {
  Launch();
  Tap(kAnotherGame);
  EXPECT_EQ(App::LastOpenedURL(), kStoreUrl);

  // Each switch shows the new state; only switching on vibrates, once and long. Nothing is
  // saved until the next play starts.
  struct Step {
    bool on;
    std::vector<int> vibrations;
  };
  for (const Step& s : {Step{false, {}}, Step{true, {500}}, Step{false, {500}}}) {
    SCOPED_TRACE(s.on);
    Tap(kVibration);
    EXPECT_EQ(Config::vibration, s.on);
    EXPECT_EQ(Screen("Start").Child("Vibration/On").activeSelf(), s.on);
    EXPECT_EQ(Screen("Start").Child("Vibration/Off").activeSelf(), !s.on);
    EXPECT_EQ(App::Vibrations(), s.vibrations);
    EXPECT_EQ(Stored("vibration"), 1);
  }
  EXPECT_EQ(CountLines("Vibrate(Long)"), 1);
  EXPECT_EQ(CountLines("PlayProcess"), 0);
  EXPECT_TRUE(Shown("Start"));

  Tap(kAimDown);  // a press on no button
  EXPECT_EQ(CountLines("PlayProcess"), 1);
  EXPECT_FALSE(Shown("Start"));
  EXPECT_TRUE(Shown("Play"));
  EXPECT_EQ(Stored("vibration"), 0);  // reached the store with the play's save
}

TEST_F(SceneKeeperTest, InterstitialsComeAfterTheSecondAndFourthPlaysOnly) {
  Launch();
  // Play 1, lost; the rewarded offer plays on with the same stage.
  Tap(kAimDown);
  EXPECT_EQ(Player::playNum, 1);
  EXPECT_EQ(Stored("playNum"), 0);  // raised after the play's save
  WaitForRetry();
  const SceneObject* stage = scene->FindWithTag("Stage");
  const int stageSetUps = CountLines("StageInitialize(1)");
  Down(kSubmit);
  EXPECT_EQ(CountLines("ShowRewarded"), 1);
  EXPECT_EQ(CountLines("PlayProcess"), 1);  // one frame later
  Up(kSubmit);
  EXPECT_EQ(CountLines("PlayProcess"), 2);
  EXPECT_FALSE(Shown("Retry"));
  EXPECT_EQ(scene->FindWithTag("Stage"), stage);
  EXPECT_EQ(CountLines("StageInitialize(1)"), stageSetUps);

  // Play 2, lost and declined: back on the start screen after two plays.
  Lose();
  Tap(kCancel);
  EXPECT_EQ(Player::playNum, 2);
  EXPECT_EQ(CountLines("ShowInterstitial"), 1);

  Lose();  // play 3
  Tap(kCancel);
  EXPECT_EQ(CountLines("ShowInterstitial"), 1);

  Lose();  // play 4
  Tap(kCancel);
  EXPECT_EQ(CountLines("ShowInterstitial"), 2);
  EXPECT_EQ(CountLines("ShowBanner"), 4);  // every opening of the start screen
}

TEST_F(SceneKeeperTest, TheRetryCountdownRunsTenSecondsThenTheFailureScreenLeadsBackToTheStart) {
  Launch();
  Lose();
  EXPECT_EQ(Label("Retry/Information/Percentage"), "0%");

  // The offer's first frame has already been shown: 0 s elapsed.
  int frames = 0;
  while (Shown("Retry")) {
    const float elapsed = frames * kDt;
    const std::string count = Label("Retry/Count/Num");
    const float fill = Canvas().Child("Retry/Count/Gage").Require<Image>().fillAmount();
    if (elapsed < 1 - 1e-4f) {
      EXPECT_EQ(count, "10") << elapsed;
    } else if (elapsed > 9 + 1e-4f) {
      EXPECT_EQ(count, "1") << elapsed;
    }
    EXPECT_NEAR(fill, elapsed / 10, 1e-4f);
    Frame();
    ASSERT_LT(++frames, 320);
  }
  EXPECT_NEAR(frames * kDt, 10, 2 * kDt);
  EXPECT_TRUE(Shown("Miss"));

  // A press on no button: the failure screen goes at once, the start screen a frame later, and
  // that press does not also start a play.
  Down(kNoButton);
  EXPECT_FALSE(Shown("Miss"));
  EXPECT_FALSE(Shown("Start"));
  Up(kNoButton);
  EXPECT_TRUE(Shown("Start"));
  Frame(5);
  EXPECT_TRUE(Shown("Start"));
  EXPECT_EQ(CountLines("PlayProcess"), 1);
  EXPECT_EQ(StageName(), "Stage1");
  EXPECT_EQ(FlowLines(),
            (Lines{"DataCheck", "StartProcess", "DataSave", "PlayProcess", "DataSave", "RetryProcess",
                   "DataSave", "MissProcess", "DataSave", "StartProcess", "DataSave"}));
}

TEST_F(SceneKeeperTest, ThePercentageIsTheShareOfTheLevelPassedBeforeTheLostStage) {
  struct Case {
    int won;
    const char* percentage;
  };
  for (const Case& c : {Case{0, "0%"}, Case{3, "60%"}}) {
    SCOPED_TRACE(c.won);
    MasterData::ResetToDefaults();
    Launch();
    for (int i = 0; i < c.won; ++i) WinStage();
    EXPECT_EQ(Manager().Status.processNum, c.won);
    Lose();
    EXPECT_EQ(Label("Retry/Information/Percentage"), c.percentage);
    scene.reset();
  }
}

TEST_F(SceneKeeperTest, CancelReturnsToTheStartScreenAtOnceAndRestartsTheLevel) {
  Launch();
  WinStage();
  EXPECT_EQ(StageName(), "Stage2");
  Lose();
  Down(kCancel);
  EXPECT_FALSE(Shown("Retry"));
  EXPECT_TRUE(Shown("Start"));
  EXPECT_EQ(StageName(), "Stage1");
  EXPECT_EQ(Manager().Status.processNum, 0);
  Up(kCancel);
  Frame(3);
  EXPECT_TRUE(Shown("Start"));
  EXPECT_EQ(CountLines("PlayProcess"), 1);
}

TEST_F(SceneKeeperTest, ClearingRaisesTheLevelAfterTheSave) {
  Launch();
  for (int i = 0; i < MasterData::SettingClass::levelStageNum; ++i) WinStage();
  ASSERT_TRUE(Shown("Clear"));
  EXPECT_FALSE(Shown("Play"));
  EXPECT_EQ(Player::level, 2);
  EXPECT_EQ(Stored("level"), 1);  // still the old level while the clear screen is up
  EXPECT_GT(Player::money, 0);    // the allies' money of the level, saved when the screen opened
  EXPECT_EQ(Stored("money"), Player::money);
  SceneObject* confetti = Canvas().Find("Confetti");
  ASSERT_NE(confetti, nullptr);
  EXPECT_FLOAT_EQ(confetti->transform().position().x, 540);
  EXPECT_FLOAT_EQ(confetti->transform().position().y, 0);

  int frames = 0;
  FramesUntil([&] { return ++frames, Shown("Start"); }, 80, "the start screen");
  EXPECT_NEAR(frames * kDt, SceneKeeper::kClearSeconds, 2 * kDt);
  EXPECT_FALSE(Shown("Clear"));
  EXPECT_EQ(Canvas().Find("Confetti"), nullptr);
  EXPECT_EQ(Stored("level"), 2);
  EXPECT_EQ(StageName(), "Stage6");  // the first stage of the next level
  EXPECT_EQ(Label("Basis/Process/CurrentLevel"), "2");
}

TEST_F(SceneKeeperTest, TheBackKeyQuitsOnAndroidOnly) {
  struct Case {
    RuntimePlatform platform;
    bool quits;
  };
  for (const Case& c : {Case{RuntimePlatform::Android, true}, Case{RuntimePlatform::IPhone, false},
                        Case{RuntimePlatform::Desktop, false}}) {
    SCOPED_TRACE(ToText(c.platform));
    App::Reset();
    App::SetPlatform(c.platform);
    Time::Reset();
    const std::string file = dir.File("back.txt");
    std::ofstream(file) << "# the phone's back button, on the start screen and during a play\n"
                           "3 key escape\n"
                           "5 down 540 1200\n"
                           "7 key escape\n";
    std::string error;
    ASSERT_TRUE(InputSystem::Start({.replayPath = file, .recordPath = {}}, error)) << error;

    Launch();  // frame 1
    Frame();
    EXPECT_FALSE(App::QuitRequested());
    Frame();  // frame 3
    EXPECT_EQ(App::QuitRequested(), c.quits);
    App::Reset();
    App::SetPlatform(c.platform);
    Frame(3);  // frames 4 to 6: the play has started
    EXPECT_EQ(CountLines("PlayProcess"), 1);
    EXPECT_FALSE(App::QuitRequested());
    Frame();  // frame 7
    EXPECT_EQ(App::QuitRequested(), c.quits);
    log.Clear();
    scene.reset();
  }
}

}  // namespace
}  // namespace sp::testing_flow
