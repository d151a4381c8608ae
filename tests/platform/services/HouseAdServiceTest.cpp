/*
 * Takes the house ad service from a load request through the countdown to the closed ad, with
 * frames of 0.1 seconds, and checks the events it raises on the way. It also checks what an ad
 * does to the rest of the game: scaled time stops, input is held back, and both return when the ad
 * goes. The service, the clock, the input, the screen size and the selection are shared static
 * state, so the fixture sets them up before each test. The service is installed before any frame
 * runs and removed before the scene is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputFeed.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/services/HouseAdService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UISelection.h"

namespace sp {
namespace {

// Has no behaviour; it is there because a routine needs a component to run on.
class Host : public Component {
  SP_COMPONENT(Host)
};

// Writes the time scale in every Update, as the game's settings do.
class ScaleWriter : public Component {
  SP_COMPONENT(ScaleWriter)
 public:
  // Works against the pause in each frame, so the pause has to hold even when the game keeps
  // setting the scale to 1.
  void Update() override { Time::SetTimeScale(1); }
};

// Waits in scaled time, so it does not advance while play is paused. The flag must outlive the
// routine, which writes to it at the end.
Routine WaitThenMark(float seconds, bool* done) {
  co_yield WaitForSeconds(seconds);
  *done = true;
}

class HouseAdServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Time::SetTimeScale(1);
    // The pressed positions and the banner's size below are worked out from this screen.
    Screen::SetSize(1080, 1920);
    Input::SetFrame({});
    Input::SetCaptured(false);
    UISelection::Clear();
    // Install takes the ownership, so the plain pointer is fetched first. It is good until another
    // service, or none, is installed.
    auto service = std::make_unique<HouseAdService>();
    ads = service.get();
    AdService::Install(std::move(service));
    Listen();
  }
  void TearDown() override {
    AdService::Install(nullptr);  // while the scene still holds its objects
    Input::SetFrame({});
    Input::SetCaptured(false);
    Time::SetTimeScale(1);
  }

  // Every event as "name(unit)", in order.
  void Listen() {
    // Subscribes to the five events that both full-screen formats share. The handlers copy the
    // kind, because the parameter is gone by the time an event is raised.
    auto full = [&](AdService::FullScreenEvents& e, const std::string& kind) {
      subs.push_back(e.loaded.Subscribe(
          [=, this](const std::string& u) { events.push_back(kind + ".loaded(" + u + ")"); }));
      subs.push_back(e.loadFailed.Subscribe([=, this](const std::string& u, int c) {
        events.push_back(kind + ".loadFailed(" + u + ", " + std::to_string(c) + ")");
      }));
      subs.push_back(e.displayed.Subscribe(
          [=, this](const std::string& u) { events.push_back(kind + ".displayed(" + u + ")"); }));
      subs.push_back(e.displayFailed.Subscribe([=, this](const std::string& u, int c) {
        events.push_back(kind + ".displayFailed(" + u + ", " + std::to_string(c) + ")");
      }));
      subs.push_back(e.hidden.Subscribe(
          [=, this](const std::string& u) { events.push_back(kind + ".hidden(" + u + ")"); }));
    };
    full(ads->interstitial, "interstitial");
    full(ads->rewarded, "rewarded");
    subs.push_back(ads->rewardReceived.Subscribe([this](const std::string& u, const AdReward& r) {
      events.push_back("reward(" + u + ", " + ToText(r) + ")");
    }));
  }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) FrameLoop::RunFrame(scene, dt);
  }
  // A press at the centre of `target` in the next frame, as the input snapshot makes it.
  void PressOn(SceneObject& target) {
    Vector2 at = target.GetComponent<RectTransform>()->screenRect().center();
    // The press goes to the UI and also into the input frame. The input is emptied again after one
    // frame, so the pointer does not stay down.
    UISelection::Press(at);
    Input::SetFrame({.pointerDown = true, .pointerHeld = true, .position = {at.x, at.y, 0}, .keysDown = {}});
    Frames(1);
    Input::SetFrame({});
  }
  // Six frames give the load 0.6 seconds to end. Its loaded event is then dropped, so that a test
  // starts with the events of the show.
  void LoadReady(AdFormat format, const std::string& unit) {
    format == AdFormat::Rewarded ? ads->LoadRewarded(unit) : ads->LoadInterstitial(unit);
    Frames(6);
    events.clear();
  }

  HouseAdService* ads = nullptr;
  std::vector<Subscription> subs;
  std::vector<std::string> events;
  Scene scene;
};

TEST_F(HouseAdServiceTest, ALoadEndsAfterItsUnscaledLatencyWithAnAdOrANoFill) {
  struct Case {
    float fillRate;
    float timeScale;
    const char* event;
  };
  const Case cases[] = {
      {1, 1, "interstitial.loaded(u)"},
      {0, 1, "interstitial.loadFailed(u, 204)"},
      {1, 0, "interstitial.loaded(u)"},  // a paused game does not hold the service up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fillRate) + " at scale " + std::to_string(c.timeScale));
    HouseAdService::Options o;
    o.fillRate = c.fillRate;
    o.latencySeconds = 0.5f;
    ads->SetOptions(o);
    Time::SetTimeScale(c.timeScale);
    events.clear();
    ads->LoadInterstitial("u");
    ads->LoadInterstitial("u");  // a load already under way is not doubled
    // 0.4 of the 0.5 seconds: nothing may have been reported yet. The next two frames reach 0.6,
    // and the one event expected then also shows that the second request started no load of its
    // own.
    Frames(4);
    EXPECT_TRUE(events.empty());
    Frames(2);
    EXPECT_EQ(events, std::vector<std::string>{c.event});
    EXPECT_EQ(ads->IsInterstitialReady("u"), c.fillRate == 1);
    // Uses the ad up, so that the next case starts with nothing ready and nothing on the screen.
    // 40 frames are 4 seconds, longer than the countdown of 3.
    if (ads->IsInterstitialReady("u")) {
      ads->ShowInterstitial("u");
      Frames(40);
      ads->PressClose();
    }
  }
}

TEST_F(HouseAdServiceTest, AShowWithoutAReadyAdFailsToDisplay) {
  ads->ShowRewarded("r");
  // Raised within the call itself; no frame has run.
  EXPECT_EQ(events, std::vector<std::string>{"rewarded.displayFailed(r, -24)"});
  EXPECT_FALSE(ads->FullScreenUp());
}

TEST_F(HouseAdServiceTest, TheCloseButtonAppearsAfterTheCountdownAndClosingRaisesHidden) {
  struct Case {
    AdFormat format;
    float seconds;
    std::vector<std::string> afterCountdown;
    const char* hidden;
  };
  // An interstitial counts down 3 seconds and grants nothing; a rewarded ad takes 5 and grants its
  // reward at the end.
  const Case cases[] = {
      {AdFormat::Interstitial, 3, {}, "interstitial.hidden(u)"},
      {AdFormat::Rewarded, 5, {"reward(u, Reward(Reward, 1))"}, "rewarded.hidden(u)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToText(c.format));
    LoadReady(c.format, "u");
    c.format == AdFormat::Rewarded ? ads->ShowRewarded("u") : ads->ShowInterstitial("u");
    ASSERT_TRUE(ads->FullScreenUp());
    EXPECT_EQ(events,
              std::vector<std::string>{(c.format == AdFormat::Rewarded ? "rewarded" : "interstitial") +
                                       std::string(".displayed(u)")});
    events.clear();

    // Stops one frame short, at 2.9 or 4.9 seconds. The two frames further down go to 3.1 or 5.1,
    // so rounding in the summed time cannot tip either check.
    Frames(static_cast<int>(c.seconds * 10) - 1);
    EXPECT_FALSE(ads->closeButton()->activeSelf());
    EXPECT_TRUE(events.empty()) << "no reward before the countdown has run out";
    ads->PressClose();  // not there yet: ignored
    EXPECT_TRUE(ads->FullScreenUp());

    Frames(2);
    EXPECT_TRUE(ads->closeButton()->activeSelf());
    EXPECT_EQ(events, c.afterCountdown);
    Frames(20);
    EXPECT_EQ(events, c.afterCountdown) << "the reward is granted once";

    // A Ref shows whether the overlay was really destroyed or merely hidden.
    Ref<SceneObject> overlay = ads->overlay();
    PressOn(*ads->closeButton());
    EXPECT_FALSE(ads->FullScreenUp());
    EXPECT_FALSE(overlay);
    // Reading the last element of an empty list would be undefined, so the test stops here if
    // closing raised nothing.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), c.hidden);
    events.clear();
  }
}

TEST_F(HouseAdServiceTest, WhileTheAdIsUpPlayIsPausedAndTheGameGetsNoInput) {
  scene.CreateObject("Settings")->AddComponent<ScaleWriter>();
  SceneObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  SceneObject* button = scene.CreateObject("Button", canvas);
  button->AddComponent<RectTransform>()->sizeDelta = {400, 200};
  button->AddComponent<Image>();
  button->AddComponent<Selectable>();

  LoadReady(AdFormat::Interstitial, "u");
  bool done = false;
  // Started before the ad goes up. It would end after half a second if scaled time went on.
  scene.CreateObject("Host")->AddComponent<Host>()->StartRoutine(WaitThenMark(0.5f, &done));
  ads->ShowInterstitial("u");
  Frames(2);
  EXPECT_EQ(Time::DeltaTime(), 0);
  PressOn(*button);
  EXPECT_EQ(UISelection::current(), nullptr) << "the shade takes the press";
  Input::SetFrame(
      {.pointerDown = true, .pointerHeld = true, .position = {540, 960, 0}, .keysDown = {"escape"}});
  // The frame does hold a press and a key, so these are false only because the input is captured.
  EXPECT_FALSE(Input::GetPointerDown());
  EXPECT_FALSE(Input::GetKeyDown("escape"));
  Input::SetFrame({});
  // Three seconds, far more than the routine needs. Together with the three frames before, it also
  // outlasts the countdown, so the close button can be pressed next.
  Frames(30);
  EXPECT_FALSE(done) << "scaled time stands still under the ad";

  PressOn(*ads->closeButton());
  EXPECT_FALSE(ads->FullScreenUp());
  // 0.7 seconds of scaled time, enough for the wait of 0.5 that has only now begun to run.
  Frames(7);
  EXPECT_TRUE(done);
  EXPECT_EQ(Time::TimeScale(), 1);
  Input::SetFrame({.pointerDown = true, .pointerHeld = true, .position = {0, 0, 0}, .keysDown = {}});
  EXPECT_TRUE(Input::GetPointerDown());
}

TEST_F(HouseAdServiceTest, AnAdWhoseSceneGoesAwayDoesNotLeavePlayPaused) {
  LoadReady(AdFormat::Interstitial, "u");
  {
    // The ad goes up in this scene, and the end of the block destroys the overlay with it; nobody
    // presses close.
    Scene other;
    ads->ShowInterstitial("u");
    ASSERT_TRUE(ads->FullScreenUp());
    EXPECT_TRUE(Input::Captured());
  }
  // No frame runs here, so the service is pumped by hand. It finds its overlay gone, frees input
  // and time, and still raises hidden, so that a game waiting for that event can go on.
  ads->Pump(0.1f);
  EXPECT_FALSE(Input::Captured());
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_EQ(events.back(), "interstitial.hidden(u)");
}

TEST_F(HouseAdServiceTest, TheBannerIsAStripAcrossTheBottomShownAndHiddenOnRequest) {
  ads->CreateBanner("b", BannerPosition::BottomCenter);
  ads->SetBannerBackgroundColor("b", Color(0, 0, 0, 1));
  Frames(1);
  EXPECT_FALSE(ads->BannerVisible()) << "created hidden";

  ads->ShowBanner("b");
  ASSERT_TRUE(ads->BannerVisible());
  SceneObject* strip = ads->bannerObject()->Find("Strip");
  ASSERT_NE(strip, nullptr);
  Rect r = strip->GetComponent<RectTransform>()->screenRect();
  EXPECT_FLOAT_EQ(r.x, 0);
  // Screen y counts from the bottom, so a strip along the lower edge starts at 0.
  EXPECT_FLOAT_EQ(r.y, 0);
  EXPECT_FLOAT_EQ(r.width, 1080);
  // 1080 * 50 / 320 is 168.75, which is rounded to a whole pixel.
  EXPECT_FLOAT_EQ(r.height, 169);  // 50 / 320 of the width
  EXPECT_EQ(strip->GetComponent<Image>()->color(), Color(0, 0, 0, 1));

  ads->HideBanner("other");
  EXPECT_TRUE(ads->BannerVisible()) << "another unit's request is not ours";
  ads->HideBanner("b");
  EXPECT_FALSE(ads->BannerVisible());
}

}  // namespace
}  // namespace sp
