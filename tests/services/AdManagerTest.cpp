#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/services/HouseAdService.h"
#include "platform/services/ScriptedAdService.h"
#include "platform/services/ServiceSettings.h"
#include "services/AdManager.h"

namespace sp {
namespace {

// Kept as a constant because one test checks that the service received it and another searches the
// logged lines for it.
constexpr const char* kSdkKey = "sdk-key-7f3a9c";

class AdManagerTest : public testing::Test {
 protected:
  // Both platforms get their own unit ids, so a request made with the wrong platform's id shows up
  // as a mismatch in the tests.
  void SetUp() override {
    Time::Reset();
    App::Reset();
    App::SetPlatform(RuntimePlatform::Android);
    Log::SetEnabled(true);
    auto service = std::make_unique<ScriptedAdService>();
    // The raw pointer has to be taken before the move, which leaves the unique_ptr empty.
    ads = service.get();
    AdService::Install(std::move(service));
    settings.adSdkKey = kSdkKey;
    settings.android = {"and-inter", "and-reward", "and-banner"};
    settings.iphone = {"ios-inter", "ios-reward", "ios-banner"};
  }
  // Settings and platform outlive the fixture, so they are put back here for whichever test runs
  // next. The clock is reset in SetUp instead.
  void TearDown() override {
    Log::SetEnabled(false);
    ServiceSettings::ResetCurrent();
    App::Reset();
  }

  // Publishes the settings first, because the component sets itself up while it is being added:
  // the tests find its requests recorded without running a frame. Changes to `settings` made after
  // this call don't reach that manager.
  AdManager* Create(const char* name = "Ads") {
    ServiceSettings::SetCurrent(settings);
    return scene.CreateObject(name)->AddComponent<AdManager>();
  }
  // Steps the scene by n frames of dt seconds before time scaling. At the default, ten frames are
  // one second.
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) FrameLoop::RunFrame(scene, dt);
  }

  ServiceSettings settings;
  // Not owned: the service was handed to AdService::Install, and this pointer is good only while
  // that service stays installed.
  ScriptedAdService* ads = nullptr;
  Log::Capture log;
  Scene scene;
};

TEST_F(AdManagerTest, CreationConfiguresTheServiceLoadsBothKindsAndCreatesABlackBanner) {
  struct Case {
    RuntimePlatform platform;
    const char* interstitial;
    const char* rewarded;
    const char* banner;
  };
  for (const Case& c : {Case{RuntimePlatform::Android, "and-inter", "and-reward", "and-banner"},
                        Case{RuntimePlatform::IPhone, "ios-inter", "ios-reward", "ios-banner"}}) {
    SCOPED_TRACE(ToText(c.platform));
    App::SetPlatform(c.platform);
    // The checks below read requests by index, so the list must start empty for each platform: 0
    // and 1 are the key and the initialisation, 2 and 3 the loads, 4 and 5 the banner.
    ads->ClearRequests();
    log.Clear();
    AdManager* m = Create();

    EXPECT_EQ(ads->Calls(), (std::vector<AdCall>{AdCall::SetSdkKey, AdCall::Initialize,
                                                 AdCall::LoadInterstitial, AdCall::LoadRewarded,
                                                 AdCall::CreateBanner, AdCall::SetBannerBackgroundColor}));
    EXPECT_EQ(ads->sdkKey(), kSdkKey);
    const auto& r = ads->requests();
    EXPECT_EQ(r[2].unitId, c.interstitial);
    EXPECT_EQ(r[3].unitId, c.rewarded);
    EXPECT_EQ(r[4].unitId, c.banner);
    EXPECT_EQ(r[4].position, BannerPosition::BottomCenter);
    EXPECT_EQ(r[5].unitId, c.banner);
    EXPECT_EQ(r[5].color, Color(0, 0, 0, 1));
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"InitializeInterstitialAds", "LoadInterstitial",
                                        "InitializeRewardedAds", "LoadRewardedAd", "InitializeBannerAds"}));
    EXPECT_EQ(AdManager::Instance(), m);
    // The manager has to go before the next case, or it would stay the registered instance and the
    // next one would count as a second.
    scene.DestroyImmediate(&m->gameObject());
  }
}

// Creation makes load 1, so the loop watches loads 2 to 4, each brought about by one failure.
// Checking just before and just after the wait pins down both ends of the delay.
TEST_F(AdManagerTest, AFailingLoadIsRetriedEvery3ScaledSecondsUntilItSucceeds) {
  struct Case {
    AdFormat format;
    const char* unit;
    AdCall load;
    float timeScale;
  };
  const Case cases[] = {
      {AdFormat::Interstitial, "and-inter", AdCall::LoadInterstitial, 1},
      {AdFormat::Rewarded, "and-reward", AdCall::LoadRewarded, 1},
      {AdFormat::Interstitial, "and-inter", AdCall::LoadInterstitial, 2},  // the test speed halves the wait
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToText(c.format) + " at time scale " + ToText(c.timeScale));
    AdManager* m = Create();
    Time::SetTimeScale(c.timeScale);
    // The retry runs on scaled time while Frames() counts unscaled time: at scale 2 a wait of 3 s
    // passes in 1.5 s.
    const float wait = AdManager::kRetrySeconds / c.timeScale;  // unscaled seconds
    ASSERT_EQ(ads->Count(c.load, c.unit), 1);

    for (int attempt = 2; attempt <= 4; ++attempt) {
      ads->FailLoad(c.format, c.unit, 204);
      // For a 3 s wait this runs 29 frames (2.9 s), and the two frames below bring it to 3.1 s.
      // For 1.5 s it is 14 frames, then 16. Staying a frame off the exact moment keeps float
      // rounding from deciding the result.
      Frames(static_cast<int>(wait * 10) - 1);  // 0.1 s frames: just short of the wait
      EXPECT_EQ(ads->Count(c.load, c.unit), attempt - 1);
      Frames(2);
      EXPECT_EQ(ads->Count(c.load, c.unit), attempt);
    }
    ads->CompleteLoad(c.format, c.unit);
    // Ten seconds, longer than three full waits, so a retry still pending after the success would
    // be counted.
    Frames(100);
    EXPECT_EQ(ads->Count(c.load, c.unit), 4) << "a success stops the retries";

    scene.DestroyImmediate(&m->gameObject());
    Time::SetTimeScale(1);
    // The third case uses the same interstitial unit as the first, so its starting count of 1
    // holds only if the earlier loads are forgotten.
    ads->ClearRequests();
  }
}

// Failures at 0 s and 1 s are due for retry at 3 s and 4 s. At 3.5 s the count is 2, the
// creation's load plus the first retry, and at 4.5 s it is 3. If a new failure restarted a pending
// wait, the count would still be 1 at 3.5 s; if it were ignored, the count would end at 2.
TEST_F(AdManagerTest, EachFailureSchedulesItsOwnRetry) {
  Create();
  ads->FailLoad(AdFormat::Interstitial, "and-inter", 204);
  Frames(10);
  ads->FailLoad(AdFormat::Interstitial, "and-inter", 204);
  Frames(25);  // 3.5 s after the first failure, 2.5 s after the second
  EXPECT_EQ(ads->Count(AdCall::LoadInterstitial), 2);
  Frames(10);
  EXPECT_EQ(ads->Count(AdCall::LoadInterstitial), 3);
}

TEST_F(AdManagerTest, EveryHandlerLogsItsLineAndReloadsOnlyAfterACloseOrADisplayFailure) {
  struct Case {
    const char* label;
    // A plain function pointer is enough because the lambdas capture nothing; the service is
    // passed in.
    void (*raise)(ScriptedAdService&);
    const char* line;
    AdCall load;
    // Loads requested during the event itself. A failed load has 0 here because its retry waits
    // for time to pass, and this test runs no frames.
    int immediateLoads;
  };
  const Case cases[] = {
      {"interstitial loaded",
       [](ScriptedAdService& s) { s.CompleteLoad(AdFormat::Interstitial, "and-inter"); },
       "OnInterstitialLoadedEvent(and-inter)", AdCall::LoadInterstitial, 0},
      {"interstitial load failed",
       [](ScriptedAdService& s) { s.FailLoad(AdFormat::Interstitial, "and-inter", 204); },
       "OnInterstitialFailedEvent(and-inter, 204)", AdCall::LoadInterstitial, 0},
      {"interstitial display failed",
       [](ScriptedAdService& s) { s.FailDisplay(AdFormat::Interstitial, "and-inter", -23); },
       "OnInterstitialFailedToDisplayEvent(and-inter, -23)", AdCall::LoadInterstitial, 1},
      {"interstitial closed", [](ScriptedAdService& s) { s.Close(AdFormat::Interstitial, "and-inter"); },
       "OnInterstitialDismissedEvent(and-inter)", AdCall::LoadInterstitial, 1},
      {"rewarded loaded", [](ScriptedAdService& s) { s.CompleteLoad(AdFormat::Rewarded, "and-reward"); },
       "OnRewardedAdLoadedEvent(and-reward)", AdCall::LoadRewarded, 0},
      {"rewarded load failed", [](ScriptedAdService& s) { s.FailLoad(AdFormat::Rewarded, "and-reward", 3); },
       "OnRewardedAdFailedEvent(and-reward, 3)", AdCall::LoadRewarded, 0},
      {"rewarded display failed",
       [](ScriptedAdService& s) { s.FailDisplay(AdFormat::Rewarded, "and-reward", 5); },
       "OnRewardedAdFailedToDisplayEvent(and-reward, 5)", AdCall::LoadRewarded, 1},
      {"rewarded displayed", [](ScriptedAdService& s) { s.Display(AdFormat::Rewarded, "and-reward"); },
       "OnRewardedAdDisplayedEvent(and-reward)", AdCall::LoadRewarded, 0},
      {"rewarded clicked", [](ScriptedAdService& s) { s.Click(AdFormat::Rewarded, "and-reward"); },
       "OnRewardedAdClickedEvent(and-reward)", AdCall::LoadRewarded, 0},
      {"rewarded closed", [](ScriptedAdService& s) { s.Close(AdFormat::Rewarded, "and-reward"); },
       "OnRewardedAdDismissedEvent(and-reward)", AdCall::LoadRewarded, 1},
      {"reward received",
       [](ScriptedAdService& s) {
         s.GrantReward("and-reward", {"Coins", 10});
       },
       "OnRewardedAdReceivedRewardEvent(and-reward, Reward(Coins, 10))", AdCall::LoadRewarded, 0},
  };
  // One manager serves all the cases, so requests and log are cleared before each event to leave
  // just what that event caused.
  Create();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ads->ClearRequests();
    log.Clear();
    c.raise(*ads);
    std::vector<std::string> expected{c.line};
    // The handler logs its own line before the load logs one, and the comparison below depends on
    // that order.
    if (c.immediateLoads)
      expected.push_back(c.load == AdCall::LoadInterstitial ? "LoadInterstitial" : "LoadRewardedAd");
    EXPECT_EQ(log.Lines(), expected);
    EXPECT_EQ(ads->Count(c.load), c.immediateLoads);
    // The total must equal the count for the expected format, which rules out a load of the other
    // format or a show.
    EXPECT_EQ(ads->requests().size(), static_cast<size_t>(c.immediateLoads))
        << "nothing else is asked of the service";
  }
}

TEST_F(AdManagerTest, ShowRequestsShowOnlyAReadyAdAndNeverLoad) {
  AdManager* m = Create();
  // Drops the loads made at creation, so a load caused by a show request would stand out.
  ads->ClearRequests();
  log.Clear();
  m->ShowInterstitial();
  m->ShowRewarded();
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"ShowInterstitial", "ShowRewarded"}));
  EXPECT_TRUE(ads->requests().empty()) << "no show, no load and no retry while nothing is ready";

  // Completing a load is what makes the scripted ad ready. It is an event and not a request, so it
  // doesn't appear in the Calls() compared below.
  ads->CompleteLoad(AdFormat::Interstitial, "and-inter");
  ads->CompleteLoad(AdFormat::Rewarded, "and-reward");
  m->ShowInterstitial();
  m->ShowRewarded();
  m->ShowBanner();
  m->HideBanner();
  EXPECT_EQ(ads->Calls(), (std::vector<AdCall>{AdCall::ShowInterstitial, AdCall::ShowRewarded,
                                               AdCall::ShowBanner, AdCall::HideBanner}));
  EXPECT_EQ(ads->Count(AdCall::ShowInterstitial, "and-inter"), 1);
  EXPECT_EQ(ads->Count(AdCall::ShowRewarded, "and-reward"), 1);
  EXPECT_EQ(ads->Count(AdCall::ShowBanner, "and-banner"), 1);
}

TEST_F(AdManagerTest, AnEmptyBannerIdCreatesNoBannerAndItsRequestsOnlyLog) {
  // Has to come before Create(), which publishes the settings.
  settings.android.bannerAd = "";
  AdManager* m = Create();
  m->ShowBanner();
  m->HideBanner();
  EXPECT_EQ(ads->Count(AdCall::CreateBanner), 0);
  EXPECT_EQ(ads->Count(AdCall::SetBannerBackgroundColor), 0);
  EXPECT_EQ(ads->Count(AdCall::ShowBanner), 0);
  EXPECT_EQ(ads->Count(AdCall::HideBanner), 0);
  EXPECT_TRUE(log.Contains("ShowBanner"));
  EXPECT_TRUE(log.Contains("HideBanner"));
}

TEST_F(AdManagerTest, AnEmptyRewardedIdLeavesTheRewardedHandlersUnsubscribed) {
  settings.android.rewardedAd = "";
  AdManager* m = Create();
  // The counts are unsigned, so a sum of zero means that each of the seven is zero.
  EXPECT_EQ(ads->rewarded.loaded.Count() + ads->rewarded.loadFailed.Count() +
                ads->rewarded.displayFailed.Count() + ads->rewarded.displayed.Count() +
                ads->rewarded.clicked.Count() + ads->rewarded.hidden.Count() + ads->rewardReceived.Count(),
            0u);
  EXPECT_EQ(ads->Count(AdCall::LoadRewarded), 0);
  EXPECT_FALSE(log.Contains("LoadRewardedAd"));
  EXPECT_EQ(ads->interstitial.loaded.Count(), 1u) << "the interstitial is still used";

  // Marks an ad as ready under the configured id, so the missing show below can't be put down to
  // the service having nothing ready.
  ads->SetReady(AdFormat::Rewarded, "", true);
  log.Clear();
  m->ShowRewarded();
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"ShowRewarded"});
  EXPECT_EQ(ads->Count(AdCall::ShowRewarded), 0);
}

TEST_F(AdManagerTest, OnTheDesktopEveryRequestOnlyLogsButTheHandlersAreSubscribed) {
  App::SetPlatform(RuntimePlatform::Desktop);
  AdManager* m = Create();
  EXPECT_EQ(ads->Calls(), (std::vector<AdCall>{AdCall::SetSdkKey, AdCall::Initialize}))
      << "no load and no banner";
  EXPECT_EQ(ads->interstitial.loaded.Count(), 1u);
  EXPECT_EQ(ads->interstitial.hidden.Count(), 1u);
  EXPECT_EQ(ads->rewarded.loaded.Count(), 1u);
  EXPECT_EQ(ads->rewardReceived.Count(), 1u);

  // Ads are made ready under both platforms' ids, so the absence of a show request comes from the
  // desktop platform and not from a lack of ads.
  for (const char* id : {"and-inter", "ios-inter"}) ads->SetReady(AdFormat::Interstitial, id, true);
  for (const char* id : {"and-reward", "ios-reward"}) ads->SetReady(AdFormat::Rewarded, id, true);
  ads->ClearRequests();
  log.Clear();
  m->ShowInterstitial();
  m->ShowRewarded();
  m->ShowBanner();
  m->HideBanner();
  ads->Close(AdFormat::Interstitial, "and-inter");  // its reload only logs too
  EXPECT_TRUE(ads->requests().empty());
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"ShowInterstitial", "ShowRewarded", "ShowBanner", "HideBanner",
                                      "OnInterstitialDismissedEvent(and-inter)", "LoadInterstitial"}));
}

TEST_F(AdManagerTest, ASecondAdManagerLeavesTheFirstRegisteredAndGoesAtTheEndOfTheFrame) {
  AdManager* first = Create("First");
  // A Ref can be tested after the object is destroyed, which a plain pointer could not; the check
  // after the frame relies on it.
  Ref<SceneObject> second = &Create("Second")->gameObject();
  EXPECT_EQ(ads->Count(AdCall::LoadInterstitial), 2) << "the second one still goes on with its set-up";
  EXPECT_EQ(AdManager::Instance(), first);
  EXPECT_TRUE(second) << "destroyed at the end of the frame, not at once";

  Frames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(AdManager::Instance(), first);
  log.Clear();
  // Exactly one line is expected: had the second manager stayed subscribed, the same event would
  // be logged twice.
  ads->CompleteLoad(AdFormat::Interstitial, "and-inter");
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"OnInterstitialLoadedEvent(and-inter)"})
      << "the destroyed one hears nothing";
}

// Takes the manager through a failed load, a show, a reward, a close and the banner, so that many
// different lines are searched.
TEST_F(AdManagerTest, TheKeyNeverReachesTheLog) {
  AdManager* m = Create();
  ads->FailLoad(AdFormat::Interstitial, "and-inter", 204);
  ads->CompleteLoad(AdFormat::Rewarded, "and-reward");
  m->ShowRewarded();
  ads->GrantReward("and-reward", {"Coins", 1});
  ads->Close(AdFormat::Rewarded, "and-reward");
  m->ShowBanner();
  // Four seconds, enough for the retry of the failed load to run and log as well.
  Frames(40);
  // With an empty log the loop below would check nothing and still pass.
  ASSERT_FALSE(log.Lines().empty());
  for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(kSdkKey), std::string::npos) << line;
}

TEST_F(AdManagerTest, OnAndroidTheHouseAdsRunTheWholeRewardedCycle) {
  auto house = std::make_unique<HouseAdService>();
  HouseAdService* h = house.get();
  AdService::Install(std::move(house));
  // The scripted service is no longer the installed one, so the fixture's pointer must not be used
  // from here on.
  ads = nullptr;
  AdManager* m = Create();
  auto count = [&](const std::string& line) {
    return std::count(log.Lines().begin(), log.Lines().end(), line);
  };

  Frames(6);  // the loads' latency
  EXPECT_EQ(count("OnInterstitialLoadedEvent(and-inter)"), 1);
  EXPECT_EQ(count("OnRewardedAdLoadedEvent(and-reward)"), 1);
  m->ShowBanner();
  EXPECT_TRUE(h->BannerVisible());

  m->ShowRewarded();
  ASSERT_TRUE(h->FullScreenUp());
  EXPECT_EQ(count("OnRewardedAdDisplayedEvent(and-reward)"), 1);
  // 5.1 s in frames of 0.1 s. The reward is granted while the ad is still up, before the close is
  // pressed.
  Frames(51);  // the countdown
  EXPECT_EQ(count("OnRewardedAdReceivedRewardEvent(and-reward, Reward(Reward, 1))"), 1);
  log.Clear();
  h->PressClose();
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"OnRewardedAdDismissedEvent(and-reward)", "LoadRewardedAd"}));
  // The close asked for a new load, which needs the same 0.6 s as the first. The log was cleared
  // before the close, so the count of 1 below belongs to this second load.
  Frames(6);
  EXPECT_EQ(count("OnRewardedAdLoadedEvent(and-reward)"), 1) << "the next one is ready";
  AdService::Install(nullptr);  // while the scene still holds the house objects
}

}  // namespace
}  // namespace sp
